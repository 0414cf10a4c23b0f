/*
 * Checks how coroutine requests end, by answer, timeout, failure or cancellation, and how a
 * tracker turns daemon reports and user requests about a fileset into a shown status, an
 * announcement, a progress and a timeout. Asynchronous tests start a task, then hand it to
 * finish(), which spins the event loop and gives back the outcome as data, so a failure can be
 * examined with holds() and describe(). Tracker tests replay lists of Report values around a
 * request and compare the final state. Most cases are table rows, and timers run only while a test
 * spins the event loop, so checks made before that see the state as the calls left it.
 */
#include "api/api_error_message_enum.h"
#include "api/cancel_token.h"
#include "api/completion_signal.h"
#include "api/desktop/convert_types.h"
#include "api/desktop/pending_requests.h"
#include "models/fileset_installation_status_adjuster.h"
#include "api/server_api_exception.h"
#include "models/fileset_status.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

using namespace kiosk;
using namespace std::chrono_literals;

namespace {

// QCoro 0.8's waitFor never returns when the awaited task fails, so the outcome is captured inside.
template <typename T> struct Outcome {
    // Empty when the task failed, so a test checks the error before it dereferences this.
    std::optional<T> value;
    // Null when the task succeeded; capture() fills either this or the value.
    std::exception_ptr error;
};

// Takes the task by reference, so the caller's task has to stay alive until the returned one has
// ended. The failure is turned into an ordinary result here, which lets waitFor see a task that
// succeeds.
template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T>& task) {
    Outcome<T> outcome;
    try {
        // If the awaited task throws, emplace is not reached and the value stays empty. Building
        // the value in place also spares T a default constructor.
        outcome.value.emplace(co_await task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// A task's failure, wrapped: QCoro 0.8 cannot carry an exception_ptr as a task's value.
struct Failure {
    // Null when the awaited task succeeded.
    std::exception_ptr error;
};

// Tasks without a result need their own version, because std::optional<void> cannot exist.
// Otherwise it works as capture() does.
QCoro::Task<Failure> captureFailure(QCoro::Task<>& task) {
    Failure failure;
    try {
        co_await task;
    } catch (...) {
        failure.error = std::current_exception();
    }
    co_return failure;
}

// Blocks the test but not the event loop: waitFor spins a nested loop, so time limits and
// single-shot timers fire meanwhile. A task that is already done comes back without such a wait.
template <typename T> Outcome<T> finish(QCoro::Task<T>& task) {
    return QCoro::waitFor(capture(task));
}

// As a non-template, this overload wins for QCoro::Task<>, and it hands back the bare error
// because there is no value to go with it. Null means success.
std::exception_ptr finish(QCoro::Task<>& task) {
    return QCoro::waitFor(captureFailure(task)).error;
}

// Matches as a catch clause does, so a base class matches too: holds<ServerApiException> is also
// true for a ServerApiTimeoutException. A test that must tell the two apart has to ask for both. A
// null error matches nothing.
template <typename E> bool holds(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Text for the messages of failed checks. The exception is rethrown because an exception_ptr gives
// no other access to what it points to.
QString describe(const std::exception_ptr& error) {
    if (!error)
        return QStringLiteral("no failure");
    try {
        std::rethrow_exception(error);
    } catch (const KioskException& e) {
        // The type name is put in front because several exception types share the same text, for
        // instance "ServerApiException" for both cancelled and locked.
        return e.typeName() + QStringLiteral(" / ") + e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// A piece of awaited work that ends when its gate opens, with 42 or with a failure of its own.
QCoro::Task<int> gatedWork(CompletionSignal& gate, bool fails, bool& finished) {
    // The coroutine runs up to this point as soon as it is called, then sleeps until the gate
    // completes. It keeps references to the gate and the flag, so both must live until it has
    // ended.
    co_await gate.wait();
    // Set before the possible throw, so that a test can see that the work ran to its end even when
    // its failure is dropped.
    finished = true;
    // The failure is a timeout, a type that cannot be mistaken for the ServerApiCancelledException
    // of a race won by the token.
    if (fails)
        throw ServerApiTimeoutException();
    co_return 42;
}

// Answer payload whose text the tests set themselves, often to the request's id, to see which
// answer reached which wait.
struct StatusReply {
    QString text;
};

// A second payload type, unrelated to StatusReply, so that a wait can be given an answer of the
// wrong type.
struct NotificationsReply {
    int count = 0;
};

using Thrower = std::function<void()>;

// What the user asks of the tracker between two lists of reports; none stands for changes that the
// daemon makes unasked.
enum class RequestKind { none, installation, uninstallation };

// One daemon report, holding the arguments of a single updateStatus() call so that table rows can
// list whole sequences.
struct Report {
    FilesetStatus status;
    std::optional<QString> errorMessage;
    // Unset means that the daemon sent no progress, which differs from a progress of 0.0 in the
    // input, though neither is shown.
    std::optional<double> progress;
};

// What the race should end with.
enum class RaceEnd { value, cancelled, awaitedFailure };
// Which side of the race happens first.
enum class FirstEvent { awaitedBeforeStart, awaited, token };

// Short form for table rows. The progress comes last because few rows have both an error text and
// a progress.
Report report(FilesetStatus status, std::optional<QString> errorMessage = std::nullopt,
              std::optional<double> progress = std::nullopt) {
    return {status, std::move(errorMessage), progress};
}

// Spares the rows that carry a progress the empty error text in between.
Report progressReport(FilesetStatus status, double progress) {
    return {status, std::nullopt, progress};
}

// With RequestKind::none the tracker is left untouched, so the same test body serves rows with and
// without a request.
void request(FilesetInstallationStatusModel& tracker, RequestKind kind) {
    if (kind == RequestKind::installation)
        tracker.requestInstallation();
    else if (kind == RequestKind::uninstallation)
        tracker.requestUninstallation();
}

} // namespace

// Table columns are stored as QVariant, which needs these types registered. The macro specialises
// a Qt template and so has to stand outside any namespace; the types of the unnamed namespace
// above are still visible here.
Q_DECLARE_METATYPE(Thrower)
Q_DECLARE_METATYPE(FilesetStatus)
Q_DECLARE_METATYPE(std::optional<FilesetStatus>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(KioskFilesetStatus)
Q_DECLARE_METATYPE(RequestKind)
Q_DECLARE_METATYPE(QList<Report>)
Q_DECLARE_METATYPE(RaceEnd)
Q_DECLARE_METATYPE(FirstEvent)

class TestRequests : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test
    // itself: it fills the table, and the slot of the same name without the suffix then runs once
    // for each row.
    void exceptionTextForms_data();
    void exceptionTextForms();
    void lockedHandlersCatchMissing_data();
    void lockedHandlersCatchMissing();
    void apiErrorMessageTextForm();

    void completionSignalResumesEveryWaiterOnce();
    void completionSignalMayBeDestroyedByAWaiter();

    void pendingRequestsPairAnswersById_data();
    void pendingRequestsPairAnswersById();
    void pendingRequestsAnswerBeforeWait();
    void pendingRequestsUnknownId_data();
    void pendingRequestsUnknownId();
    void pendingRequestsTimeOutAndDropLateAnswer();
    void pendingRequestsOutliveTheirOwner();
    void pendingRequestsWrongResponseType();
    void pendingRequestIdsIncreaseAcrossInstances();

    void cancelTokenCancelsOnce();
    void throwWhenCancelled();

    void raceAgainstToken_data();
    void raceAgainstToken();
    void raceOverCompletionSignal_data();
    void raceOverCompletionSignal();

    void wireStatusMap_data();
    void wireStatusMap();
    void updateStatusSequences_data();
    void updateStatusSequences();
    void resetPendingOperation_data();
    void resetPendingOperation();
    void errorGroups_data();
    void errorGroups();
    void requestTimeIsUtcNow();
    void changedOnlyWhenSomethingChanged();
    void adjusterKeepsOneTrackerPerRevision();
    void shownProgress_data();
    void shownProgress();
    void progressPercent_data();
    void progressPercent();
    void stallWatchdog_data();
    void stallWatchdog();
    void signOfLifeRestartsTheWatchdog();
    void adjusterReportsTimeouts();
};

// The type name follows the exact class, while the text starts with "ServerApiException" for the
// derived classes as well. The rows hold functions that throw, not exception objects, so the exact
// type reaches the handler without being sliced.
void TestRequests::exceptionTextForms_data() {
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("text");

    QTest::newRow("no detail") << Thrower([] { throw ServerApiException(); }) << "ServerApiException"
                               << "ServerApiException";
    QTest::newRow("detail") << Thrower([] { throw ServerApiException(QStringLiteral("Server not known")); })
                            << "ServerApiException"
                            << "ServerApiException: Server not known";
    QTest::newRow("empty detail is present")
        << Thrower([] { throw ServerApiException(QString()); }) << "ServerApiException"
        << "ServerApiException: ";
    // The timeout brings its own detail, "Timeout"; the other derived types below have none, so
    // their text is the bare prefix.
    QTest::newRow("timeout") << Thrower([] { throw ServerApiTimeoutException(); })
                             << "ServerApiTimeoutException"
                             << "ServerApiException: Timeout";
    QTest::newRow("not found") << Thrower([] { throw ServerApiNotFoundException(); })
                               << "ServerApiNotFoundException"
                               << "ServerApiException";
    QTest::newRow("cancelled") << Thrower([] { throw ServerApiCancelledException(); })
                               << "ServerApiCancelledException"
                               << "ServerApiException";
    QTest::newRow("locked") << Thrower([] { throw ServerApiDeviceLockedException(); })
                            << "ServerApiDeviceLockedException"
                            << "ServerApiException";
    QTest::newRow("missing") << Thrower([] { throw ServerApiDeviceMissingException(); })
                             << "ServerApiDeviceMissingException"
                             << "ServerApiException";
    QTest::newRow("bad format") << Thrower([] { throw ServerApiBadFormatException(); })
                                << "ServerApiBadFormatException"
                                << "ServerApiException";
}

// Catches by reference to the base class, so typeName() has to report the derived type through
// that base.
void TestRequests::exceptionTextForms() {
    QFETCH(Thrower, thrower);
    QFETCH(QString, typeName);
    QFETCH(QString, text);

    try {
        thrower();
        // Without this, a function that returned normally would skip the handler and the row would
        // pass with nothing compared.
        QFAIL("nothing thrown");
    } catch (const ServerApiException& e) {
        QCOMPARE(e.typeName(), typeName);
        QCOMPARE(e.toString(), text);
        // Code that knows only std::exception must read the same text, encoded as UTF-8.
        QCOMPARE(QString::fromUtf8(e.what()), text);
    }
}

// A missing device has to be handled wherever a locked one is, which the exception hierarchy
// provides: the missing type is caught by a handler for the locked type. The cancelled and plain
// rows show that the handler does not catch more than that.
void TestRequests::lockedHandlersCatchMissing_data() {
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<bool>("caughtAsLocked");

    QTest::newRow("locked") << Thrower([] { throw ServerApiDeviceLockedException(); }) << true;
    QTest::newRow("missing") << Thrower([] { throw ServerApiDeviceMissingException(); }) << true;
    QTest::newRow("cancelled") << Thrower([] { throw ServerApiCancelledException(); }) << false;
    QTest::newRow("plain") << Thrower([] { throw ServerApiException(QStringLiteral("x")); }) << false;
}

// The more specific handler has to come first, since the one for ServerApiException would take the
// locked and missing cases too. That second handler swallows the rest, so the rows expecting false
// reach the comparison.
void TestRequests::lockedHandlersCatchMissing() {
    QFETCH(Thrower, thrower);
    QFETCH(bool, caughtAsLocked);

    bool locked = false;
    try {
        thrower();
    } catch (const ServerApiDeviceLockedException&) {
        locked = true;
    } catch (const ServerApiException&) {
    }
    QCOMPARE(locked, caughtAsLocked);
}

void TestRequests::apiErrorMessageTextForm() {
    // The text form includes the enum's name and a dot before the value's name, so
    // "failedToFetchData" alone would not do.
    QCOMPARE(toString(ApiErrorMessage::failedToFetchData),
             QStringLiteral("ApiErrorMessage.failedToFetchData"));
}

// The signal is a one-way gate: waiters sleep until the first complete(), are resumed in the order
// in which they began to wait, and later calls change nothing.
void TestRequests::completionSignalResumesEveryWaiterOnce() {
    CompletionSignal signal;
    QList<int> resumed;
    // The lambda has parameters instead of captures because the captures of a coroutine lambda
    // live in the lambda object and not in the coroutine's frame. The references stay valid here
    // because both objects outlive the waiters.
    const auto waiter = [](CompletionSignal& signal, QList<int>& resumed, int number) -> QCoro::Task<> {
        co_await signal.wait();
        resumed << number;
    };
    // Calling the lambda runs it up to the wait, so both waiters are registered, in this order,
    // before complete() is called.
    auto first = waiter(signal, resumed, 1);
    auto second = waiter(signal, resumed, 2);
    QVERIFY(resumed.isEmpty());

    // The waiters are resumed inside complete(): the list is compared right afterwards, without
    // the event loop having run.
    signal.complete();
    QCOMPARE(resumed, (QList<int>{1, 2}));
    signal.complete();
    QCOMPARE(resumed, (QList<int>{1, 2}));

    // Waiting after completion does not suspend.
    auto late = waiter(signal, resumed, 3);
    // No event loop has run since the call, so a ready task means that wait() went straight
    // through.
    QVERIFY(late.isReady());
    QCOMPARE(resumed, (QList<int>{1, 2, 3}));
    QVERIFY(signal.isCompleted());
}

// A resumed waiter may delete the very signal that is resuming it. The remaining waiters must
// still be resumed, so complete() may not depend on its own object once it has begun to resume
// them.
void TestRequests::completionSignalMayBeDestroyedByAWaiter() {
    auto signal = std::make_unique<CompletionSignal>();
    int resumed = 0;
    // Takes the owning pointer by reference, which lets the coroutine delete the signal from
    // inside the resumption.
    const auto destroyingWaiter = [](std::unique_ptr<CompletionSignal>& owner,
                                     int& resumed) -> QCoro::Task<> {
        co_await owner->wait();
        ++resumed;
        owner.reset();
    };
    const auto waiter = [](CompletionSignal& signal, int& resumed) -> QCoro::Task<> {
        co_await signal.wait();
        ++resumed;
    };
    auto first = destroyingWaiter(signal, resumed);
    // Registered after the destroying waiter, so its turn comes when the signal is already gone.
    auto second = waiter(*signal, resumed);

    // The object is deleted before this call returns. The null pointer then proves that the
    // deletion took place, and the count of 2 that the second waiter was still resumed.
    signal->complete();
    QVERIFY(!signal);
    QCOMPARE(resumed, 2);
}

void TestRequests::pendingRequestsPairAnswersById_data() {
    QTest::addColumn<bool>("answerSecondFirst");
    QTest::newRow("in order") << false;
    QTest::newRow("out of order") << true;
}

// Two requests are open at once, and each answer has to reach the wait with its id whatever the
// order of arrival.
void TestRequests::pendingRequestsPairAnswersById() {
    QFETCH(bool, answerSecondFirst);
    const auto limit = 50ms;
    PendingRequests pending(limit);
    const int firstId = pending.newRequest();
    const int secondId = pending.newRequest();
    QVERIFY(firstId != secondId);

    // The wait registers at once; neither task can be ready, as no answer has been given.
    auto first = pending.waitForResponse<StatusReply>(firstId);
    auto second = pending.waitForResponse<StatusReply>(secondId);
    QVERIFY(!first.isReady());
    QVERIFY(!second.isReady());

    // The answer carries its own id as text, so a mix-up would show: if the ids were 5 and 6, the
    // first wait must read "5" even when 6 is answered first.
    const auto answer = [&](int id) { pending.handleResponse(id, StatusReply{QString::number(id)}); };
    if (answerSecondFirst) {
        // Answering the second request must not wake the first, which is checked before the first
        // gets its answer.
        answer(secondId);
        QVERIFY(!first.isReady());
        answer(firstId);
    } else {
        answer(firstId);
        answer(secondId);
    }

    const auto firstOutcome = finish(first);
    const auto secondOutcome = finish(second);
    // The error is checked first because the value is empty after a failure, and reading through
    // an empty optional is undefined. QVERIFY2 leaves the test when it fails.
    QVERIFY2(!firstOutcome.error, qPrintable(describe(firstOutcome.error)));
    QVERIFY2(!secondOutcome.error, qPrintable(describe(secondOutcome.error)));
    QCOMPARE(firstOutcome.value->text, QString::number(firstId));
    QCOMPARE(secondOutcome.value->text, QString::number(secondId));

    // The time limits run out later without effect: a request made after them times out after them.
    auto later = pending.waitForResponse<StatusReply>(pending.newRequest());
    QVERIFY(holds<ServerApiTimeoutException>(finish(later).error));
    // And both requests are gone.
    QVERIFY_THROWS_EXCEPTION(RequestNotFoundException, pending.handleResponse(firstId, StatusReply{}));
    QVERIFY_THROWS_EXCEPTION(RequestNotFoundException, pending.handleResponse(secondId, StatusReply{}));
}

// An answer may arrive between newRequest() and waitForResponse(). It is kept for the wait to
// come, and the request no longer counts as unanswered from then on.
void TestRequests::pendingRequestsAnswerBeforeWait() {
    PendingRequests pending(50ms);
    const int id = pending.newRequest();
    pending.handleResponse(id, NotificationsReply{3});
    // A second answer for the same request is surplus.
    QVERIFY_THROWS_EXCEPTION(RequestNotFoundException, pending.handleResponse(id, NotificationsReply{4}));

    auto wait = pending.waitForResponse<NotificationsReply>(id);
    // The stored answer is delivered without the event loop and without the time limit playing a
    // part.
    QVERIFY(wait.isReady());
    const auto outcome = finish(wait);
    QVERIFY2(!outcome.error, qPrintable(describe(outcome.error)));
    // 3 and not 4: the refused second answer did not overwrite the first.
    QCOMPARE(outcome.value->count, 3);
}

void TestRequests::pendingRequestsUnknownId_data() {
    QTest::addColumn<qint64>("offset");
    QTest::newRow("later id") << qint64(1000);
    // The daemon's ids are 64-bit: one that shares the low 32 bits is still another id.
    QTest::newRow("same low 32 bits") << (qint64(1) << 32);
}

void TestRequests::pendingRequestsUnknownId() {
    // The offset is 64 bits wide because the second row, 4294967296, does not fit in 32.
    QFETCH(qint64, offset);
    PendingRequests pending(50ms);
    const qint64 issued = pending.newRequest();
    // With an issued id of 5, the second row gives 4294967301, whose low 32 bits are 5 again. Were
    // the id narrowed to int on the way, it would match the issued request.
    const qint64 neverIssued = issued + offset;

    QVERIFY_THROWS_EXCEPTION(RequestNotFoundException, pending.handleResponse(neverIssued, StatusReply{}));
    // The two directions fail differently: handleResponse() throws at the caller, while the wait
    // returns a task that carries the same exception.
    auto wait = pending.waitForResponse<StatusReply>(neverIssued);
    const auto outcome = finish(wait);
    QVERIFY2(holds<RequestNotFoundException>(outcome.error), qPrintable(describe(outcome.error)));

    // The issued request is unaffected.
    auto issuedWait = pending.waitForResponse<StatusReply>(issued);
    pending.handleResponse(issued, StatusReply{QStringLiteral("ok")});
    // Neither use of the unknown id took the issued request's place or removed it, so its answer
    // still arrives.
    QCOMPARE(finish(issuedWait).value->text, QStringLiteral("ok"));
}

// A request without an answer fails after its limit and is then forgotten, so an answer that comes
// later is refused like one for an unknown id.
void TestRequests::pendingRequestsTimeOutAndDropLateAnswer() {
    PendingRequests pending(50ms);
    const int id = pending.newRequest();
    auto wait = pending.waitForResponse<StatusReply>(id);

    const auto outcome = finish(wait);
    QVERIFY2(holds<ServerApiTimeoutException>(outcome.error), qPrintable(describe(outcome.error)));
    // holds() tells only the type, so the exception is thrown once more to read its detail and
    // text.
    try {
        std::rethrow_exception(outcome.error);
    } catch (const ServerApiException& e) {
        QCOMPARE(e.detail(), std::optional<QString>(QStringLiteral("Timeout")));
        QCOMPARE(e.toString(), QStringLiteral("ServerApiException: Timeout"));
    }
    QVERIFY_THROWS_EXCEPTION(RequestNotFoundException, pending.handleResponse(id, StatusReply{}));
}

// A wait may go on after the PendingRequests object is destroyed. It must neither hang nor touch
// the destroyed object: it ends with the timeout that it would have had anyway.
void TestRequests::pendingRequestsOutliveTheirOwner() {
    auto pending = std::make_unique<PendingRequests>(50ms);
    const int id = pending->newRequest();
    auto wait = pending->waitForResponse<StatusReply>(id);
    QVERIFY(!wait.isReady());
    // The session and its requests go away while the wait is still on.
    pending.reset();

    // The event loop runs here for the first time since the owner was destroyed, so the time limit
    // has to fire without it.
    const auto outcome = finish(wait);
    QVERIFY2(holds<ServerApiTimeoutException>(outcome.error), qPrintable(describe(outcome.error)));
}

void TestRequests::pendingRequestsWrongResponseType() {
    PendingRequests pending(50ms);
    const int id = pending.newRequest();
    auto wait = pending.waitForResponse<StatusReply>(id);
    // The call itself must not throw, as the id is known. The mismatch shows at the waiting side,
    // where the expected type is named.
    pending.handleResponse(id, NotificationsReply{1});

    const auto outcome = finish(wait);
    QVERIFY2(holds<ServerApiException>(outcome.error), qPrintable(describe(outcome.error)));
    // The check above also accepts a timeout, because that derives from ServerApiException. Ruling
    // it out proves that the wrong answer ended the wait, not the clock.
    QVERIFY(!holds<ServerApiTimeoutException>(outcome.error));
    // The mismatched answer used the request up, so a correct one can no longer follow.
    QVERIFY_THROWS_EXCEPTION(RequestNotFoundException, pending.handleResponse(id, StatusReply{}));
}

// Ids come from one sequence shared by the instances, so an answer meant for one instance cannot
// match a request of another.
void TestRequests::pendingRequestIdsIncreaseAcrossInstances() {
    PendingRequests first;
    PendingRequests second;
    const int a = first.newRequest();
    const int b = second.newRequest();
    // Going back to the first instance shows that it continues after the id the second one took,
    // instead of counting for itself. The checks ask for a rising order, not for consecutive
    // numbers.
    const int c = first.newRequest();
    QVERIFY(a < b);
    QVERIFY(b < c);
    // An id issued by another instance is not pending here.
    QVERIFY_THROWS_EXCEPTION(RequestNotFoundException, first.handleResponse(b, StatusReply{}));
}

void TestRequests::cancelTokenCancelsOnce() {
    OrbidApiCancelToken token;
    QSignalSpy cancelled(&token, &CancelToken::cancelled);
    QVERIFY(!token.isCancelled());
    // Before the cancellation this must do nothing; an exception here would fail the test.
    token.throwIfCancelled();

    token.cancel();
    // A repeated cancel() is allowed but must not emit the signal again, hence the count of 1
    // below.
    token.cancel();
    QVERIFY(token.isCancelled());
    QCOMPARE(cancelled.count(), 1);
    QVERIFY_THROWS_EXCEPTION(ServerApiCancelledException, token.throwIfCancelled());
}

void TestRequests::throwWhenCancelled() {
    OrbidApiCancelToken token;
    auto waiting = token.throwWhenCancelled();
    QVERIFY(!waiting.isReady());

    // A delay of 0 runs the lambda once the event loop spins, which happens inside finish(). The
    // task is therefore really suspended when the token is cancelled. The token is also the
    // timer's context, so the call is dropped if the token goes first.
    QTimer::singleShot(0, &token, [&token] { token.cancel(); });
    const auto error = finish(waiting);
    QVERIFY2(holds<ServerApiCancelledException>(error), qPrintable(describe(error)));

    // Once cancelled, it fails at once.
    auto afterwards = token.throwWhenCancelled();
    QVERIFY(afterwards.isReady());
    QVERIFY(holds<ServerApiCancelledException>(finish(afterwards)));
}

// Whoever comes first decides the race, with one exception: a token that is cancelled before the
// start wins even over work that is already done. The rows with a failing work check both that its
// failure is passed on when it wins and that it is dropped when it loses.
void TestRequests::raceAgainstToken_data() {
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<bool>("cancelledBeforeStart");
    QTest::addColumn<bool>("awaitedFails");
    QTest::addColumn<FirstEvent>("first");
    QTest::addColumn<RaceEnd>("end");

    QTest::newRow("awaited first") << true << false << false << FirstEvent::awaited << RaceEnd::value;
    QTest::newRow("awaited fails first")
        << true << false << true << FirstEvent::awaited << RaceEnd::awaitedFailure;
    QTest::newRow("awaited done before start")
        << true << false << false << FirstEvent::awaitedBeforeStart << RaceEnd::value;
    QTest::newRow("token first") << true << false << false << FirstEvent::token << RaceEnd::cancelled;
    QTest::newRow("token first, late failure dropped")
        << true << false << true << FirstEvent::token << RaceEnd::cancelled;
    QTest::newRow("token already cancelled")
        << true << true << false << FirstEvent::awaited << RaceEnd::cancelled;
    QTest::newRow("token already cancelled, awaited done")
        << true << true << false << FirstEvent::awaitedBeforeStart << RaceEnd::cancelled;
    // The null token means that the work cannot be cancelled, and its value or failure comes
    // through as it is.
    QTest::newRow("no token") << false << false << false << FirstEvent::awaited << RaceEnd::value;
    QTest::newRow("no token, awaited fails")
        << false << false << true << FirstEvent::awaited << RaceEnd::awaitedFailure;
}

void TestRequests::raceAgainstToken() {
    QFETCH(bool, withToken);
    QFETCH(bool, cancelledBeforeStart);
    QFETCH(bool, awaitedFails);
    QFETCH(FirstEvent, first);
    QFETCH(RaceEnd, end);

    // A null pointer is a valid argument to the race. The rows that cancel before the start or let
    // the token go first have a token, so the calls through it below are not made on null.
    auto token = withToken ? std::make_shared<OrbidApiCancelToken>() : nullptr;
    if (cancelledBeforeStart)
        token->cancel();
    // The gate and the flag are declared outside the block below because the work refers to them
    // and can outlive the race.
    CompletionSignal gate;
    bool awaitedFinished = false;
    if (first == FirstEvent::awaitedBeforeStart)
        gate.complete();

    Outcome<int> outcome;
    {
        auto race = awaitableOrCancelled<int>(token, gatedWork(gate, awaitedFails, awaitedFinished));
        // The timer's lambda uses local variables by reference. This object is its context and
        // dies with the block, so a timer that has not fired by then, as when the race was decided
        // at the start, is dropped.
        QObject context;
        // Decides which side goes first, once finish() spins the event loop. For work that was
        // done before the start it completes the gate again, which has no effect.
        QTimer::singleShot(0, &context, [&] {
            if (first == FirstEvent::token)
                token->cancel();
            else
                gate.complete();
        });
        outcome = finish(race);
        // The race task is gone before the losing side ends.
    }
    // Now the losing side ends as well: the token after the work has won, or the gate after the
    // token has won. Neither may crash or change the outcome, although the race task no longer
    // exists.
    if (token)
        token->cancel();
    gate.complete();
    // Cancelling ends the wait and not the work: the coroutine still runs to its end once its gate
    // opens, so this holds in the cancelled rows too.
    QVERIFY(awaitedFinished);

    switch (end) {
    case RaceEnd::value:
        QVERIFY2(!outcome.error, qPrintable(describe(outcome.error)));
        QCOMPARE(outcome.value, std::optional<int>(42));
        break;
    case RaceEnd::cancelled:
        QVERIFY2(holds<ServerApiCancelledException>(outcome.error), qPrintable(describe(outcome.error)));
        break;
    case RaceEnd::awaitedFailure:
        // The work's own exception has to arrive with its type unchanged, not as a cancellation.
        QVERIFY2(holds<ServerApiTimeoutException>(outcome.error), qPrintable(describe(outcome.error)));
        break;
    }
}

void TestRequests::raceOverCompletionSignal_data() {
    QTest::addColumn<FirstEvent>("first");
    QTest::addColumn<RaceEnd>("end");
    QTest::newRow("signal first") << FirstEvent::awaited << RaceEnd::value;
    QTest::newRow("signal already complete") << FirstEvent::awaitedBeforeStart << RaceEnd::value;
    QTest::newRow("token first") << FirstEvent::token << RaceEnd::cancelled;
}

// The session's use: racing a token against a state that has not been received yet.
void TestRequests::raceOverCompletionSignal() {
    QFETCH(FirstEvent, first);
    QFETCH(RaceEnd, end);

    // Held as a pointer to the base class, which the race accepts as well as the concrete token
    // type.
    std::shared_ptr<CancelToken> token = std::make_shared<OrbidApiCancelToken>();
    CompletionSignal received;
    if (first == FirstEvent::awaitedBeforeStart)
        received.complete();

    // Without a result type the race gives a task without a value, so finish() returns only the
    // error, null if the signal won.
    auto race = awaitableOrCancelled(token, received.wait());
    QTimer::singleShot(0, token.get(), [&] {
        if (first == FirstEvent::token)
            token->cancel();
        else
            received.complete();
    });
    const auto error = finish(race);
    // After a win of the token the wait on the signal is still open. Completing the signal lets it
    // end while the signal still exists; in the other rows this is a harmless repeat.
    received.complete();

    if (end == RaceEnd::value)
        QVERIFY2(!error, qPrintable(describe(error)));
    else
        QVERIFY2(holds<ServerApiCancelledException>(error), qPrintable(describe(error)));
}

// The daemon tells more states apart than the tracker does. Waiting, downloading, installing and
// reinstalling, for example, become the one pendingInstallation, while the reasons for a failure
// mostly keep a status of their own because the user has to act on them differently.
void TestRequests::wireStatusMap_data() {
    QTest::addColumn<KioskFilesetStatus>("wire");
    QTest::addColumn<FilesetStatus>("expected");

    using W = KioskFilesetStatus;
    using S = FilesetStatus;
    QTest::newRow("notInstalled") << W::notInstalled << S::notInstalled;
    QTest::newRow("waitingForInstallation") << W::waitingForInstallation << S::pendingInstallation;
    QTest::newRow("downloading") << W::downloading << S::pendingInstallation;
    QTest::newRow("installing") << W::installing << S::pendingInstallation;
    QTest::newRow("installed") << W::installed << S::installed;
    QTest::newRow("uninstalling") << W::uninstalling << S::pendingUninstallation;
    QTest::newRow("reinstall") << W::reinstall << S::pendingInstallation;
    QTest::newRow("installFailed") << W::installFailed << S::installationError;
    QTest::newRow("appStoreVppUserNotAssociated")
        << W::appStoreVppUserNotAssociated << S::appStoreVppUserNotAssociated;
    QTest::newRow("appStoreFatalError") << W::appStoreFatalError << S::appStoreFatalError;
    // An associated licence does not mean that an installation is running, so this is
    // notInstalled, unlike appStoreNoLicenseNeeded below, which counts as pending.
    QTest::newRow("appStoreLicenseAssociated") << W::appStoreLicenseAssociated << S::notInstalled;
    QTest::newRow("appStoreNotEnoughLicenses")
        << W::appStoreNotEnoughLicenses << S::appStoreNotEnoughLicenses;
    QTest::newRow("appStoreNoLicenseNeeded") << W::appStoreNoLicenseNeeded << S::pendingInstallation;
    QTest::newRow("appStoreNoVppUser") << W::appStoreNoVppUser << S::appStoreNoVppUser;
    QTest::newRow("appStoreVppUserRetired") << W::appStoreVppUserRetired << S::appStoreVppUserIsRetired;
    QTest::newRow("appStoreNoVppToken") << W::appStoreNoVppToken << S::appStoreNoVppToken;
    QTest::newRow("appStoreInstalled") << W::appStoreInstalled << S::installed;
    QTest::newRow("appStoreInstalling") << W::appStoreInstalling << S::pendingInstallation;
    QTest::newRow("appStoreAssetNotDeviceAssignable")
        << W::appStoreAssetNotDeviceAssignable << S::appStoreAssetNotDeviceAssignable;
    QTest::newRow("waitingForDownload") << W::waitingForDownload << S::pendingInstallation;
    QTest::newRow("mdmEnrollmentMissing") << W::mdmEnrollmentMissing << S::mdmEnrollmentMissing;
    QTest::newRow("mdmOsUpdatePreparing") << W::mdmOsUpdatePreparing << S::pendingInstallation;
    QTest::newRow("invalid") << W::invalid << S::invalid;
}

void TestRequests::wireStatusMap() {
    QFETCH(KioskFilesetStatus, wire);
    QFETCH(FilesetStatus, expected);
    // Both sides are compared as text so that a failed row prints the names of the statuses.
    QCOMPARE(toString(filesetStatusFromWire(wire)), toString(expected));
}

// The columns follow the test's order: reports, a request, more reports, then the state expected
// at the end. The rows show when an outcome is announced: it has to end an operation that the
// tracker showed as pending. Settled statuses that turn up unasked are taken over silently.
void TestRequests::updateStatusSequences_data() {
    QTest::addColumn<QList<Report>>("before");
    QTest::addColumn<RequestKind>("requestKind");
    QTest::addColumn<QList<Report>>("after");
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<bool>("shouldReport");
    QTest::addColumn<std::optional<QString>>("errorMessage");
    QTest::addColumn<bool>("requestOutstanding");

    using S = FilesetStatus;
    using L = QList<Report>;
    const std::optional<QString> none;
    const auto text = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };

    // The daemon may repeat the old status before it takes up the request. That must not end the
    // request, so notInstalled after the request leaves pendingInstallation in place.
    QTest::newRow("install: daemon still reports the old status")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{report(S::notInstalled), report(S::pendingInstallation), report(S::pendingInstallation)}
        << S::pendingInstallation << false << none << true;
    QTest::newRow("install: completes")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{report(S::notInstalled), report(S::pendingInstallation), report(S::installed)} << S::installed
        << true << none << false;
    // The second installed report finds nothing pending any more, yet the announcement from the
    // first one must survive until it is cleared.
    QTest::newRow("install: repeated success keeps the announcement")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{report(S::installed), report(S::installed)} << S::installed << true << none << false;
    QTest::newRow("install: fails with a text")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{report(S::pendingInstallation), report(S::installationError, text("Disk full"))}
        << S::installationError << true << text("Disk full") << false;
    QTest::newRow("install: fails without a text")
        << L{report(S::notInstalled)} << RequestKind::installation << L{report(S::installationError)}
        << S::installationError << true << none << false;
    // A licence problem ends the request just as a failed installation does: it is announced and
    // nothing stays outstanding.
    QTest::newRow("install: licence needed")
        << L{report(S::notInstalled)} << RequestKind::installation << L{report(S::appStoreNoVppUser)}
        << S::appStoreNoVppUser << true << none << false;
    // With no report before the request, the first notInstalled is still treated as the old status
    // and does not end the request.
    QTest::newRow("install: before the first report")
        << L{} << RequestKind::installation << L{report(S::notInstalled)} << S::pendingInstallation << false
        << none << true;
    QTest::newRow("uninstall: daemon still reports installed")
        << L{report(S::installed)} << RequestKind::uninstallation << L{report(S::installed)}
        << S::pendingUninstallation << false << none << true;
    QTest::newRow("uninstall: completes")
        << L{report(S::installed)} << RequestKind::uninstallation
        << L{report(S::installed), report(S::pendingUninstallation), report(S::notInstalled)}
        << S::notInstalled << true << none << false;
    QTest::newRow("uninstall: fails") << L{report(S::installed)} << RequestKind::uninstallation
                                      << L{report(S::installationError, text("Busy"))} << S::installationError
                                      << true << text("Busy") << false;
    // An installed fileset stays usable while the daemon refreshes it by itself, so
    // pendingInstallation without a request does not replace installed.
    QTest::newRow("no request: daemon's own download of an installed fileset ignored")
        << L{report(S::installed)} << RequestKind::none << L{report(S::pendingInstallation)} << S::installed
        << false << none << false;
    QTest::newRow("no request: removal elsewhere not announced")
        << L{report(S::installed)} << RequestKind::none << L{report(S::notInstalled)} << S::notInstalled
        << false << none << false;
    // The status and its text are kept for display even though nobody asked for the operation;
    // only the announcement is left out.
    QTest::newRow("no request: failure not announced")
        << L{report(S::notInstalled)} << RequestKind::none << L{report(S::appStoreFatalError, text("AWS"))}
        << S::appStoreFatalError << false << text("AWS") << false;
    QTest::newRow("first report failure kept, not announced")
        << L{report(S::installationError, text("boom"))} << RequestKind::none << L{} << S::installationError
        << false << text("boom") << false;
    // Here the operation was already running when the tracker got its first report. The tracker
    // shows it as pending without a request of its own, so the completion is announced while no
    // request time is ever set.
    QTest::newRow("first report pending, later completion announced")
        << L{report(S::pendingInstallation)} << RequestKind::none
        << L{report(S::pendingInstallation), report(S::installed)} << S::installed << true << none << false;
    // The error text belongs to the latest report and does not outlast the failure it described.
    QTest::newRow("success clears an earlier error text")
        << L{report(S::installationError, text("old"))} << RequestKind::none << L{report(S::installed)}
        << S::installed << false << none << false;
    QTest::newRow("timeout replaced after a request")
        << L{report(S::timeout)} << RequestKind::installation << L{report(S::installed)} << S::installed
        << true << none << false;
}

// Replays a row on a fresh tracker. The request has to fall between the two loops, as the same
// report means something else before and after it.
void TestRequests::updateStatusSequences() {
    QFETCH(QList<Report>, before);
    QFETCH(RequestKind, requestKind);
    QFETCH(QList<Report>, after);
    QFETCH(FilesetStatus, status);
    QFETCH(bool, shouldReport);
    QFETCH(std::optional<QString>, errorMessage);
    QFETCH(bool, requestOutstanding);

    FilesetInstallationStatusModel tracker;
    for (const auto& r : before)
        tracker.updateStatus(r.status, r.errorMessage);
    request(tracker, requestKind);
    for (const auto& r : after)
        tracker.updateStatus(r.status, r.errorMessage);

    QCOMPARE(toString(tracker.status()), toString(status));
    QCOMPARE(tracker.shouldReport(), shouldReport);
    QCOMPARE(tracker.errorMessage(), errorMessage);
    // The request time is set while a request is outstanding and cleared by its outcome, so its
    // presence is the test for an open request.
    QCOMPARE(tracker.requestTime().has_value(), requestOutstanding);
}

// Resetting takes an open request back to the status before it. Where there was no request the
// status stays, even if it is a pending one, because the daemon itself reported that.
void TestRequests::resetPendingOperation_data() {
    QTest::addColumn<QList<Report>>("before");
    QTest::addColumn<RequestKind>("requestKind");
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<std::optional<FilesetStatus>>("statusBeforeRequest");

    using S = FilesetStatus;
    using L = QList<Report>;
    const std::optional<S> noRequest;

    QTest::newRow("installation outstanding") << L{report(S::notInstalled)} << RequestKind::installation
                                              << S::notInstalled << std::optional<S>(S::notInstalled);
    QTest::newRow("removal outstanding") << L{report(S::installed)} << RequestKind::uninstallation
                                         << S::installed << std::optional<S>(S::installed);
    QTest::newRow("pending from the first report stays")
        << L{report(S::pendingInstallation)} << RequestKind::none << S::pendingInstallation << noRequest;
    QTest::newRow("settled unchanged")
        << L{report(S::installed)} << RequestKind::none << S::installed << noRequest;
    QTest::newRow("failure unchanged") << L{report(S::notInstalled), report(S::installationError)}
                                       << RequestKind::none << S::installationError << noRequest;
    QTest::newRow("uninitialized unchanged") << L{} << RequestKind::none << S::uninitialized << noRequest;
}

void TestRequests::resetPendingOperation() {
    QFETCH(QList<Report>, before);
    QFETCH(RequestKind, requestKind);
    QFETCH(FilesetStatus, status);
    QFETCH(std::optional<FilesetStatus>, statusBeforeRequest);

    FilesetInstallationStatusModel tracker;
    for (const auto& r : before)
        tracker.updateStatus(r.status, r.errorMessage);
    request(tracker, requestKind);
    tracker.resetPendingOperation();

    QCOMPARE(toString(tracker.status()), toString(status));
    // The status from before the request can still be read after the reset; without a request it
    // is unset.
    QCOMPARE(tracker.statusBeforeRequest(), statusBeforeRequest);
    QVERIFY(!tracker.requestTime());
    // Giving up an operation is not an outcome, so there is nothing to announce.
    QVERIFY(!tracker.shouldReport());
}

// Install errors are a subset of the errors: a failed removal and a timeout are errors but not
// install errors, since neither says that an installation failed.
void TestRequests::errorGroups_data() {
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<bool>("isInstallError");

    using S = FilesetStatus;
    QTest::newRow("installationError") << S::installationError << true << true;
    QTest::newRow("invalid") << S::invalid << true << true;
    QTest::newRow("appStoreVppUserIsRetired") << S::appStoreVppUserIsRetired << true << true;
    QTest::newRow("uninstallationError") << S::uninstallationError << true << false;
    QTest::newRow("timeout") << S::timeout << true << false;
    QTest::newRow("installed") << S::installed << false << false;
    QTest::newRow("pendingInstallation") << S::pendingInstallation << false << false;
    QTest::newRow("uninitialized") << S::uninitialized << false << false;
}

void TestRequests::errorGroups() {
    QFETCH(FilesetStatus, status);
    QFETCH(bool, isError);
    QFETCH(bool, isInstallError);

    FilesetInstallationStatusModel tracker;
    // A first report is taken over as it is, so one call brings a new tracker into the status
    // under test.
    tracker.updateStatus(status, std::nullopt);
    QCOMPARE(tracker.isError(), isError);
    QCOMPARE(tracker.isInstallError(), isInstallError);
}

// The time is bracketed by two readings of the clock, so the test does not depend on how long the
// request takes.
void TestRequests::requestTimeIsUtcNow() {
    FilesetInstallationStatusModel tracker;
    tracker.updateStatus(FilesetStatus::installed, std::nullopt);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    tracker.requestUninstallation();
    const QDateTime after = QDateTime::currentDateTimeUtc();

    QVERIFY(tracker.requestTime());
    // Needed besides the range checks, since QDateTime compares points in time and a local time
    // for the same instant would pass them.
    QCOMPARE(tracker.requestTime()->timeSpec(), Qt::UTC);
    QVERIFY(*tracker.requestTime() >= before);
    QVERIFY(*tracker.requestTime() <= after);
}

// Screens follow the tracker by this signal, so calls without effect must stay silent, and a call
// that alters several things at once must emit it once.
void TestRequests::changedOnlyWhenSomethingChanged() {
    FilesetInstallationStatusModel tracker;
    QSignalSpy changed(&tracker, &FilesetInstallationStatusModel::changed);

    tracker.updateStatus(FilesetStatus::installed, std::nullopt);
    QCOMPARE(changed.count(), 1);
    tracker.updateStatus(FilesetStatus::pendingInstallation, std::nullopt); // ignored: no request
    tracker.resetPendingOperation();                                        // nothing pending
    tracker.clearReportStatus();                                            // nothing to clear
    QCOMPARE(changed.count(), 1);

    tracker.requestUninstallation();
    QCOMPARE(changed.count(), 2);
    // Status, request time and announcement change together here, but the count goes up by just
    // one.
    tracker.updateStatus(FilesetStatus::notInstalled, std::nullopt);
    QCOMPARE(changed.count(), 3);
    QVERIFY(tracker.shouldReport());
    // Clearing is a change this time, as the removal above left an announcement; the same call
    // further up had nothing to clear.
    tracker.clearReportStatus();
    QCOMPARE(changed.count(), 4);
    QVERIFY(!tracker.shouldReport());
}

// A tracker is created when its id is first asked for, starts uninitialized and is handed out by
// reference.
void TestRequests::adjusterKeepsOneTrackerPerRevision() {
    FilesetInstallationStatusAdjuster adjuster;
    FilesetInstallationStatusModel& tracker = adjuster.installationStatus(7);
    QCOMPARE(toString(tracker.status()), toString(FilesetStatus::uninitialized));
    QVERIFY(!tracker.shouldReport());

    tracker.updateStatus(FilesetStatus::installed, std::nullopt);
    // Compares addresses, since a copy with an equal status would not receive the updates made
    // through the first reference.
    QCOMPARE(&adjuster.installationStatus(7), &tracker);
    QCOMPARE(toString(adjuster.installationStatus(7).status()), toString(FilesetStatus::installed));
    QVERIFY(&adjuster.installationStatus(8) != &tracker);
    QCOMPARE(toString(adjuster.installationStatus(8).status()), toString(FilesetStatus::uninitialized));
}

// A progress is shown if it lies strictly between 0 and 1 and the tracker's own status is pending.
// Both ends mean no progress: 0.0 and 1.0 are dropped, like the out-of-range 42.0.
void TestRequests::shownProgress_data() {
    QTest::addColumn<QList<Report>>("before");
    QTest::addColumn<RequestKind>("requestKind");
    QTest::addColumn<QList<Report>>("after");
    QTest::addColumn<std::optional<double>>("shown");

    using S = FilesetStatus;
    using L = QList<Report>;
    const std::optional<double> none;

    QTest::newRow("install in progress")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{progressReport(S::pendingInstallation, 0.2), progressReport(S::pendingInstallation, 0.42)}
        << std::optional(0.42);
    // The reported status is still the old one, but the tracker shows the request as pending, so
    // the 0.1 that came along counts.
    QTest::newRow("daemon still reports not installed, with a progress")
        << L{report(S::notInstalled)} << RequestKind::installation << L{progressReport(S::notInstalled, 0.1)}
        << std::optional(0.1);
    QTest::newRow("uninstall in progress")
        << L{report(S::installed)} << RequestKind::uninstallation
        << L{progressReport(S::pendingUninstallation, 0.6)} << std::optional(0.6);
    QTest::newRow("zero is no progress")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{progressReport(S::pendingInstallation, 0.0)} << none;
    QTest::newRow("one is no progress")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{progressReport(S::pendingInstallation, 1.0)} << none;
    QTest::newRow("out of range is no progress")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{progressReport(S::pendingInstallation, 42.0)} << none;
    QTest::newRow("no progress reported")
        << L{report(S::notInstalled)} << RequestKind::installation << L{report(S::pendingInstallation)} << none;
    // The 0.9 sent along with installed is valid in itself, but the operation is over and nothing
    // may be shown.
    QTest::newRow("finished request keeps no progress")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{progressReport(S::pendingInstallation, 0.9), progressReport(S::installed, 0.9)} << none;
    // Progress from before the request belongs to other work, so the 0.7 must be gone before the
    // first new report.
    QTest::newRow("a new request forgets the last progress")
        << L{report(S::notInstalled), progressReport(S::pendingInstallation, 0.7)} << RequestKind::installation
        << L{} << none;
    QTest::newRow("daemon's own installation without a request: settled status, no progress")
        << L{report(S::installed)} << RequestKind::none << L{progressReport(S::pendingInstallation, 0.5)} << none;
    QTest::newRow("pending since the first report shows its progress")
        << L{progressReport(S::pendingInstallation, 0.3)} << RequestKind::none
        << L{progressReport(S::pendingInstallation, 0.5)} << std::optional(0.5);
}

void TestRequests::shownProgress() {
    QFETCH(QList<Report>, before);
    QFETCH(RequestKind, requestKind);
    QFETCH(QList<Report>, after);
    QFETCH(std::optional<double>, shown);

    FilesetInstallationStatusModel tracker;
    for (const auto& r : before)
        tracker.updateStatus(r.status, r.errorMessage, r.progress);
    request(tracker, requestKind);
    // The spy starts after the request, so the request's own change signal cannot stand in for the
    // one that the reports must cause.
    QSignalSpy changed(&tracker, &FilesetInstallationStatusModel::changed);
    for (const auto& r : after)
        tracker.updateStatus(r.status, r.errorMessage, r.progress);

    QCOMPARE(tracker.shownProgress(), shown);
    // Every new progress reaches the screens that follow the tracker.
    if (shown)
        QVERIFY(changed.count() >= 1);
}

// The fraction is rounded to the nearest percent and capped at 99, since 100 would look finished
// while the work is still running.
void TestRequests::progressPercent_data() {
    QTest::addColumn<double>("progress");
    QTest::addColumn<int>("percent");

    QTest::newRow("0.1") << 0.1 << 10;
    // In binary floating point 0.29 * 100 comes out just under 29, so cutting off the decimals
    // would give 28.
    QTest::newRow("0.29 (not 28 by a floating-point floor)") << 0.29 << 29;
    QTest::newRow("0.426 rounds up") << 0.426 << 43;
    QTest::newRow("0.9") << 0.9 << 90;
    // 99.6 rounds to 100, and the cap brings it back to 99.
    QTest::newRow("0.996 is not 100 while running") << 0.996 << 99;
    QTest::newRow("0.001") << 0.001 << 0;
}

void TestRequests::progressPercent() {
    QFETCH(double, progress);
    QFETCH(int, percent);
    // The namespace is needed because the test slot has the same name and would hide the free
    // function.
    QCOMPARE(kiosk::progressPercent(progress), percent);
}

// The watchdog's rules with a short stall limit: what the daemon says before the limit passes, and
// what it says afterwards.
void TestRequests::stallWatchdog_data() {
    QTest::addColumn<QList<Report>>("before");
    QTest::addColumn<RequestKind>("requestKind");
    QTest::addColumn<QList<Report>>("beforeLimit");
    QTest::addColumn<bool>("connectionLost");
    QTest::addColumn<QList<Report>>("afterLimit");
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<bool>("shouldReport");
    QTest::addColumn<std::optional<QString>>("errorMessage");
    QTest::addColumn<bool>("timedOut");

    using S = FilesetStatus;
    using L = QList<Report>;
    const std::optional<QString> none;
    const auto text = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };

    QTest::newRow("install the daemon never takes up")
        << L{report(S::notInstalled)} << RequestKind::installation << L{report(S::notInstalled)} << false << L{}
        << S::timeout << true << none << true;
    // The second 0.4 repeats the first, and a repeat is no sign of life, so the limit runs out.
    QTest::newRow("install stuck at one progress")
        << L{report(S::notInstalled)} << RequestKind::installation
        << L{progressReport(S::pendingInstallation, 0.4), progressReport(S::pendingInstallation, 0.4)} << false
        << L{} << S::timeout << true << none << true;
    QTest::newRow("uninstall the daemon never takes up")
        << L{report(S::installed)} << RequestKind::uninstallation << L{report(S::installed)} << false << L{}
        << S::timeout << true << none << true;
    // The daemon last said notInstalled before the limit passed, so hearing it again tells nothing
    // new and the timeout stays.
    QTest::newRow("after the timeout, the daemon repeating itself is no news")
        << L{report(S::notInstalled)} << RequestKind::installation << L{report(S::notInstalled)} << false
        << L{report(S::notInstalled), report(S::notInstalled)} << S::timeout << true << none << true;
    // Once it has timed out, a request is over. A pending report cannot reopen it, even with a
    // progress; only a settled status that is news replaces the timeout.
    QTest::newRow("after the timeout, renewed progress does not bring the request back")
        << L{report(S::notInstalled)} << RequestKind::installation << L{} << false
        << L{progressReport(S::pendingInstallation, 0.5)} << S::timeout << true << none << true;
    QTest::newRow("late success still announced as success")
        << L{report(S::notInstalled)} << RequestKind::installation << L{progressReport(S::pendingInstallation, 0.4)}
        << false << L{report(S::installed)} << S::installed << true << none << true;
    QTest::newRow("late removal still announced as success")
        << L{report(S::installed)} << RequestKind::uninstallation << L{} << false << L{report(S::notInstalled)}
        << S::notInstalled << true << none << true;
    QTest::newRow("late failure announced with its text")
        << L{report(S::notInstalled)} << RequestKind::installation << L{progressReport(S::pendingInstallation, 0.4)}
        << false << L{report(S::installationError, text("Disk full"))} << S::installationError << true
        << text("Disk full") << true;
    // The same notInstalled as in the earlier row now counts, because the last report was
    // pendingInstallation: the daemon has stopped trying. The timeout was already announced, so
    // the announcement is withdrawn instead of repeated.
    QTest::newRow("daemon gives up after the timeout: not installed, nothing more to announce")
        << L{report(S::notInstalled)} << RequestKind::installation << L{progressReport(S::pendingInstallation, 0.4)}
        << false << L{report(S::notInstalled)} << S::notInstalled << false << none << true;
    QTest::newRow("outcome within the limit: no timeout afterwards")
        << L{report(S::notInstalled)} << RequestKind::installation << L{report(S::installed)} << false << L{}
        << S::installed << true << none << false;
    // The reset stops the clock together with the request, so no timeout can follow later.
    QTest::newRow("connection lost: reverted silently, no timeout afterwards")
        << L{report(S::notInstalled)} << RequestKind::installation << L{} << true << L{} << S::notInstalled
        << false << none << false;
    // The watchdog guards requests, not statuses: an operation that the daemon started may stay
    // pending for as long as it likes.
    QTest::newRow("no request: nothing times out")
        << L{progressReport(S::pendingInstallation, 0.2)} << RequestKind::none << L{} << false << L{}
        << S::pendingInstallation << false << none << false;
}

// Each row passes through three phases: the reports before the limit, the wait for the timeout or
// the proof that none can come, and the reports after it.
void TestRequests::stallWatchdog() {
    QFETCH(QList<Report>, before);
    QFETCH(RequestKind, requestKind);
    QFETCH(QList<Report>, beforeLimit);
    QFETCH(bool, connectionLost);
    QFETCH(QList<Report>, afterLimit);
    QFETCH(FilesetStatus, status);
    QFETCH(bool, shouldReport);
    QFETCH(std::optional<QString>, errorMessage);
    QFETCH(bool, timedOut);

    constexpr auto stallLimit = 100ms;
    FilesetInstallationStatusModel tracker(stallLimit);
    QSignalSpy timeouts(&tracker, &FilesetInstallationStatusModel::timedOut);
    for (const auto& r : before)
        tracker.updateStatus(r.status, r.errorMessage, r.progress);
    request(tracker, requestKind);
    for (const auto& r : beforeLimit)
        tracker.updateStatus(r.status, r.errorMessage, r.progress);
    if (connectionLost)
        tracker.resetPendingOperation();

    if (timedOut) {
        // Spins the event loop until the signal arrives. The 5000 ms are an upper bound for slow
        // machines; the wait normally ends soon after the 100 ms limit.
        QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, 5000);
        // The state at the timeout itself is checked before the late reports, which may replace
        // it.
        QCOMPARE(toString(tracker.status()), toString(FilesetStatus::timeout));
        QVERIFY(tracker.shouldReport());
        QVERIFY(!tracker.requestTime());
        QVERIFY(!tracker.shownProgress());
    } else {
        // A missing deadline proves at once that no timeout is coming, where waiting out the limit
        // would cost time and show less.
        QVERIFY2(!tracker.stallDeadline(), "no request left outstanding that could time out");
        QCOMPARE(timeouts.count(), 0);
    }
    for (const auto& r : afterLimit)
        tracker.updateStatus(r.status, r.errorMessage, r.progress);

    QCOMPARE(toString(tracker.status()), toString(status));
    QCOMPARE(tracker.shouldReport(), shouldReport);
    QCOMPARE(tracker.errorMessage(), errorMessage);
    // Holds for every row, with or without a timeout: late reports do not make the request
    // outstanding again.
    QVERIFY(!tracker.requestTime());
    // The late reports must not set off a second timeout either.
    QCOMPARE(timeouts.count(), timedOut ? 1 : 0);
}

// A report that changes the status or the progress gives the request the whole limit again; one
// that repeats the last report does not.
void TestRequests::signOfLifeRestartsTheWatchdog() {
    // Longer than in the other tests, to leave room for two waits of about 100 ms before the limit
    // may pass.
    constexpr auto stallLimit = 1000ms;
    FilesetInstallationStatusModel tracker(stallLimit);
    QSignalSpy timeouts(&tracker, &FilesetInstallationStatusModel::timedOut);
    tracker.updateStatus(FilesetStatus::notInstalled, std::nullopt);
    tracker.requestInstallation();
    QVERIFY(tracker.stallDeadline());
    // A copy, so the old deadline can still be compared after the tracker has set a new one.
    const QDeadlineTimer first = *tracker.stallDeadline();
    // True once more than 100 ms of the limit are used up, that is, with less than 900 ms
    // remaining. The gap makes a renewed deadline clearly later than the old one.
    const auto partOfTheLimitPassed = [&](const QDeadlineTimer& deadline) {
        return deadline.remainingTimeAsDuration() < stallLimit - 100ms;
    };

    QTRY_VERIFY(partOfTheLimitPassed(first));
    tracker.updateStatus(FilesetStatus::pendingInstallation, std::nullopt, 0.3); // news
    QVERIFY(tracker.stallDeadline());
    const QDeadlineTimer renewed = *tracker.stallDeadline();
    // If the request came at 0 ms and the news at 100 ms, the deadline moves from 1000 to 1100 ms.
    QVERIFY(renewed.deadlineNSecs() > first.deadlineNSecs());
    QTRY_VERIFY(partOfTheLimitPassed(renewed));
    tracker.updateStatus(FilesetStatus::pendingInstallation, std::nullopt, 0.3); // a repeat
    QVERIFY(tracker.stallDeadline());
    // The deadline has to be exactly the same, since even a slightly later one would mean that the
    // repeat had restarted the clock.
    QCOMPARE(tracker.stallDeadline()->deadlineNSecs(), renewed.deadlineNSecs());
    QCOMPARE(timeouts.count(), 0);

    // The timeout comes one limit after the news, not before.
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, 5000);
    // The renewed deadline has passed when the signal comes, so the timeout did not follow the
    // first, earlier one.
    QVERIFY(renewed.hasExpired());
    QCOMPARE(toString(tracker.status()), toString(FilesetStatus::timeout));
}

// The adjuster passes its limit and its callback on to the trackers it creates, and the callback
// names the fileset that timed out. Of the three ids, 7 has an open request, 8 has none and 9 has
// one that is already completed, so just 7 is reported.
void TestRequests::adjusterReportsTimeouts() {
    QList<qint64> timedOut;
    // The lambda refers to the list above, which is declared first and therefore outlives the
    // adjuster.
    FilesetInstallationStatusAdjuster adjuster(50ms, [&timedOut](qint64 id) { timedOut.append(id); });
    for (qint64 id : {7, 8, 9})
        adjuster.installationStatus(id).updateStatus(FilesetStatus::notInstalled, std::nullopt);
    adjuster.installationStatus(7).requestInstallation();
    adjuster.installationStatus(9).requestInstallation();
    // The outcome arrives before the event loop runs, so the clock started by the request for 9
    // has to be stopped again.
    adjuster.installationStatus(9).updateStatus(FilesetStatus::installed, std::nullopt);

    QTRY_COMPARE(timedOut, QList<qint64>{7});
    // Nothing else is outstanding: no other timeout can follow.
    for (qint64 id : {7, 8, 9})
        QVERIFY(!adjuster.installationStatus(id).stallDeadline());
}

// Runs the slots under a QCoreApplication, which supplies the event loop that the timers need
// without requiring a display. The moc include after it is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"
