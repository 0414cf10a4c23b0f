#include <QLibrary>
#include <QTranslator>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The app library is built from static area libraries; its catalogues must come along into it, since
// the host links nothing else that could carry them. This process links only Qt.
class TestL10nAppLibrary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void catalogues_data();
    void catalogues();

private:
    QLibrary m_library{QStringLiteral(KIOSK_APP_LIBRARY)};
};

void TestL10nAppLibrary::initTestCase() {
    QVERIFY(!QFile::exists(u":/i18n/kiosk_de.qm"_s));
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
}

void TestL10nAppLibrary::catalogues_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("allCategories");

    QTest::newRow("de") << u"de"_s << u"Alle Kategorien"_s;
    QTest::newRow("fr") << u"fr"_s << u"Toutes les catégories"_s;
}

void TestL10nAppLibrary::catalogues() {
    QFETCH(QString, locale);
    QFETCH(QString, allCategories);

    QTranslator catalogue;
    QVERIFY(catalogue.load(u":/i18n/kiosk_%1.qm"_s.arg(locale)));
    QCOMPARE(catalogue.translate("Translate", "All Categories"), allCategories);
}

QTEST_GUILESS_MAIN(TestL10nAppLibrary)
#include "tst_l10n_app_library.moc"
