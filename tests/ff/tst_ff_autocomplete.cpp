// Suggestions: what matches the typed text, which parts are highlighted, and
// the keyboard's highlighted suggestion.

#include "support/test_registry.h"
#include "ff/ff_autocomplete_options_list.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QQuickItem>
#include <QtTest>

using Ranges = QList<HighlightRange>;
// Ranges travels through QVariant in the data table. Declaring the element type is enough, since
// Qt then handles a QList of it.
Q_DECLARE_METATYPE(HighlightRange)

class TestFFAutocomplete : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ranges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<Ranges>("expected");
        QTest::newRow("lower-case start of a capitalised word") << "Jazz Fusion" << "ja" << Ranges{{0, 2}};
        // A range is a start and a length: "an" is found at 1 and again at 3, two characters each
        // time.
        QTest::newRow("every occurrence") << "Banana" << "an" << Ranges{{1, 2}, {3, 2}};
        // The search goes on after the end of a match, so the occurrence starting at 1 is not
        // reported.
        QTest::newRow("no overlap") << "aaaa" << "aa" << Ranges{{0, 2}, {2, 2}};
        // An empty string can be found at every position, so an empty term needs its own answer:
        // no ranges.
        QTest::newRow("empty term") << "Rock" << "" << Ranges{};
        QTest::newRow("no match") << "Rock" << "pop" << Ranges{};
        QTest::newRow("whole text, other case") << "rock" << "ROCK" << Ranges{{0, 4}};
    }
    void ranges()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(Ranges, expected);
        QCOMPARE(FFAutocompleteHighlighter::ranges(text, term), expected);
    }

    void richTextKeepsCaseAndEscapes()
    {
        TextStyle normal;
        normal.fontFamily = QStringLiteral("RocGrotesk");
        normal.color = QColor(Qt::white);
        // The two styles differ only in weight, so a weight of 700 in the output marks a
        // highlighted part.
        TextStyle bold = normal;
        bold.fontWeight = 700;
        const QString html = FFAutocompleteHighlighter::richText(QStringLiteral("Jazz <b>"), QStringLiteral("ja"),
                                                                 normal, bold);
        // The highlighted span holds "Ja" as the text spells it, not "ja" as typed. The pattern
        // stops at the closing quote, so the weight and the text must belong to the same span.
        QVERIFY2(html.contains(QRegularExpression(QStringLiteral("font-weight:700;[^\"]*\">Ja</span>"))),
                 qPrintable(html));
        // Markup characters in an option are escaped, so they show as text instead of being read
        // as rich text.
        QVERIFY2(html.contains(QStringLiteral("zz &lt;b&gt;</span>")), qPrintable(html));
        QVERIFY(!html.contains(QStringLiteral("<b>")));

        const QString plain =
            FFAutocompleteHighlighter::richText(QStringLiteral("Rock"), QString(), normal, bold);
        QVERIFY(!plain.contains(QStringLiteral("font-weight:700")));
    }

    void matching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Every option contains the empty string, yet nothing typed has to suggest nothing.
        QTest::newRow("nothing typed") << "" << QStringList{};
        QTest::newRow("any case, anywhere, in order") << "RO" << QStringList{"Rock", "Afro Beat", "Euro Pop"};
        QTest::newRow("no match") << "x" << QStringList{};
    }
    void matching()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const QStringList all{"Rock", "Jazz", "Afro Beat", "Euro Pop"};
        QCOMPARE(FFAutocompleteController::matching(all, text), expected);
    }

    void keyboardHighlightWrapsAndSelects()
    {
        FFAutocompleteController c;
        c.setAllOptions({"Rock", "Afro Beat", "Euro Pop"});
        c.setFocused(true);
        // Focus alone does not open the list: the text is still empty, so nothing matches.
        QVERIFY(!c.optionsVisible());
        // "ro" occurs in all three options, so the valid indexes are 0 to 2 and the steps below
        // wrap at both ends.
        c.setText(QStringLiteral("ro"));
        QVERIFY(c.optionsVisible());
        QCOMPARE(c.highlightedIndex(), 0);
        c.highlightPrevious();
        QCOMPARE(c.highlightedIndex(), 2);
        c.highlightNext();
        QCOMPARE(c.highlightedIndex(), 0);
        // Moves to index 1, so the choice below can't be mistaken for the default first
        // suggestion.
        c.highlightNext();

        QSignalSpy selected(&c, &FFAutocompleteController::selected);
        QVERIFY(c.selectHighlighted());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), QStringLiteral("Afro Beat"));
        QCOMPARE(c.text(), QStringLiteral("Afro Beat"));
        // The chosen text still matches an option, so it is the choice that hides the list, not a
        // lack of matches.
        QVERIFY2(!c.optionsVisible(), "the list hides after a choice");

        c.setText(QStringLiteral("Afro"));
        QVERIFY2(c.optionsVisible(), "typing again shows it");
        // "Afro" still has a match here; losing focus is enough to hide the list.
        c.setFocused(false);
        QVERIFY(!c.optionsVisible());
    }

    void fieldKeysDriveTheList()
    {
        QQuickItem field;
        FFAutocompleteController c;
        c.setAllOptions({"Rock", "Afro Beat"});
        c.attachField(&field);
        c.setFocused(true);
        // "r" matches both options, which gives the Down key a second entry to move to.
        c.setText(QStringLiteral("r"));

        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // sendEvent delivers at once and returns whether the key was handled, so the index can be
        // checked without an event loop.
        QVERIFY(QCoreApplication::sendEvent(&field, &down));
        QCOMPARE(c.highlightedIndex(), 1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QVERIFY(QCoreApplication::sendEvent(&field, &enter));
        QCOMPARE(c.text(), QStringLiteral("Afro Beat"));
        // With the list hidden, keys belong to the field again.
        QSignalSpy selected(&c, &FFAutocompleteController::selected);
        // The results are not checked here, as what the field does with the keys is its own
        // affair. What counts is that no option is selected.
        QCoreApplication::sendEvent(&field, &down);
        QCoreApplication::sendEvent(&field, &enter);
        QCOMPARE(selected.count(), 0);
        // The highlight stood at 1 when the option was chosen and is back at the first entry.
        QCOMPARE(c.highlightedIndex(), 0);
    }
};

ONDRIX_TEST_MAIN(TestFFAutocomplete)
#include "tst_ff_autocomplete.moc"
