"""What a screen reader does on the accessibility bus: find the kiosk, press a list item's Install
through its action, and read the success message; then open the invitations dialog and find
nothing of the page behind it until the dialog is closed. Argument: orbid-sim's log, which must
show the install request."""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The 2.46 library marks the action-name call deprecated in favour of one it does not offer yet.
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name", DeprecationWarning)

sim_log = sys.argv[1]


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.25)
    sys.exit(f"screen_reader_client: no {what} after {seconds} s")


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def first(node, role, name):
    for child in descendants(node):
        if child.get_role() == role and child.get_name() == name:
            return child
    return None


def press(node):
    names = [node.get_action_name(i) for i in range(node.get_n_actions())]
    if "Press" not in names:
        sys.exit(f"screen_reader_client: '{node.get_name()}' offers {names}, no Press")
    node.do_action(names.index("Press"))


def kiosk_application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and "velbrook" in (app.get_name() or "").lower():
            return app
    return None


app = wait_for("kiosk application on the bus", kiosk_application)
item = wait_for("list item 'Code Editor'", lambda: first(app, Atspi.Role.LIST_ITEM, "Code Editor"))
button = wait_for("'Install' button in it", lambda: first(item, Atspi.Role.PUSH_BUTTON, "Install"))
if button.get_description() != "Code Editor":
    sys.exit(f"screen_reader_client: the button's description is '{button.get_description()}'")

press(button)


def install_requests():
    with open(sim_log, encoding="utf-8") as log:
        return sum(1 for line in log if line.startswith("kiosk: installReq filesets=3002"))


wait_for("install request at orbid-sim", install_requests, 15)
alert = wait_for("success message on the bus",
                 lambda: first(app, Atspi.Role.ALERT, "Installation successfully requested"), 15)
# One press, one request (not a click on top of the action's own).
if install_requests() != 1:
    sys.exit(f"screen_reader_client: {install_requests()} install requests for one press")
print(f"screen_reader_client: pressed Install of Code Editor; the bus reads '{alert.get_name()}'")

# A modal dialog: the bus lists its controls and nothing of the page behind it.
press(wait_for("'Organizations' button", lambda: first(app, Atspi.Role.PUSH_BUTTON, "Organizations")))
dialog = wait_for("invitations dialog", lambda: first(app, Atspi.Role.DIALOG, "Organizations"))
close = wait_for("its 'Close' button", lambda: first(dialog, Atspi.Role.PUSH_BUTTON, "Close"))
behind = [f"{child.get_role_name()} '{child.get_name()}'" for child in descendants(app)
          if child.get_name() in ("Search", "Code Editor", "Catalogue", "Categories")]
if behind:
    sys.exit(f"screen_reader_client: with the dialog open the bus still lists {behind}")
press(close)
wait_for("list item 'Code Editor' after the dialog closed",
         lambda: first(app, Atspi.Role.LIST_ITEM, "Code Editor"), 15)
print("screen_reader_client: with the invitations dialog open the page is off the bus; it is back after Close")
