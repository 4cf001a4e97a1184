// Drop-down and checkbox group rules: labels, the current option, the search
// filter, choices, and exactly when the screen hears of a change.

#include "support/test_registry.h"
#include "ff/frame_scheduler.h"
#include "ff/ff_checkbox_group.h"
#include "ff/ff_drop_down.h"
#include "ff/form_field_controller.h"

#include <QtTest>

#include <memory>

// Drives the drop-down and checkbox group controllers directly, without any view, and counts their
// changed signals with spies. Both take their value from a FormFieldController, so a choice made
// through the control and a value set by the screen travel the same way: into the controller, then
// out once as changed. The static label and filter functions are checked alone from data tables.
// Each spy is attached after the setup it should not count. Reports that wait for a frame or a
// timer need FrameScheduler::flush() or a QTRY macro before they can be seen.
class TestFFFormControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controllerNotifiesOnlyOnChange()
    {
        FormFieldController c(QStringLiteral("a"));
        QCOMPARE(c.initialValue(), QVariant(QStringLiteral("a")));
        QSignalSpy spy(&c, &FormFieldController::valueChanged);
        // Setting the value it already holds is silent, even when that value came from the
        // constructor and not from setValue.
        c.setValue(QStringLiteral("a"));
        QCOMPARE(spy.count(), 0);
        c.setValue(QStringLiteral("b"));
        c.setValue(QVariant());
        // An empty QVariant and one holding nullptr count as the same null. The three calls are
        // "b", null and null again, so the count ends at 2 and not 3.
        c.setValue(QVariant::fromValue(nullptr));
        QCOMPARE(spy.count(), 2);
        // setValue leaves the initial value alone, so it still reads "a" after the value has gone
        // to "b" and to null.
        QCOMPARE(c.initialValue(), QVariant(QStringLiteral("a")));

        // In a view the first initialValue sets both; later ones change nothing.
        FormFieldController v;
        v.setInitialValue(QStringList{QStringLiteral("x")});
        v.setInitialValue(QStringList{QStringLiteral("y")});
        QCOMPARE(v.stringListValue(), QStringList{QStringLiteral("x")});
        QCOMPARE(FormFieldController::toStringList(v.initialValue()), QStringList{QStringLiteral("x")});
    }

    void labels_data()
    {
        QTest::addColumn<QVariantList>("options");
        QTest::addColumn<QVariant>("optionLabels");
        QTest::addColumn<QStringList>("expected");
        // Without labels each option is written by its type: the int 2 gives "2", while the double
        // 3.0 keeps its decimal and gives "3.0".
        QTest::newRow("no labels: text forms") << QVariantList{QStringLiteral("USD"), 2, 2.5, 3.0} << QVariant()
                                               << QStringList{"USD", "2", "2.5", "3.0"};
        QTest::newRow("fewer labels than options")
            << QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
            << QVariant(QStringList{"Alpha"}) << QStringList{"Alpha", "b", "c"};
        // Labels go by option value, not by position. "x" stands at 0 and 2 and is given "first"
        // and then "last"; the later label shows in both rows.
        QTest::newRow("equal options share the last label")
            << QVariantList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")}
            << QVariant(QStringList{"first", "why", "last"}) << QStringList{"last", "why", "last"};
        // A label that is given but empty still counts as a label, so the option text "a" does not
        // take its place. Only options beyond the end of the label list fall back to their text.
        QTest::newRow("empty label stays empty")
            << QVariantList{QStringLiteral("a")} << QVariant(QStringList{""}) << QStringList{""};
    }
    void labels()
    {
        QFETCH(QVariantList, options);
        QFETCH(QVariant, optionLabels);
        QFETCH(QStringList, expected);
        QCOMPARE(FFDropDownController::labelsFor(options, optionLabels), expected);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("empty keeps all") << "" << QList<int>{0, 1, 2, 3};
        QTest::newRow("either case") << "UNI" << QList<int>{0, 1};
        QTest::newRow("inside the label") << "dom" << QList<int>{1};
        QTest::newRow("none") << "zz" << QList<int>{};
        // Only "Canada" at index 2 contains a "c". The empty label at index 3 matches nothing but
        // the empty search, as in the first row.
        QTest::newRow("an empty label is matched as empty") << "c" << QList<int>{2};
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QList<int>, kept);
        const QStringList labels{"United States", "United Kingdom", "Canada", ""};
        QCOMPARE(FFDropDownController::filter(labels, search), kept);
    }

    void dropDownCurrentAndChanges()
    {
        FormFieldController c(QStringLiteral("gone"));
        FFDropDownController d;
        d.setController(&c);
        d.setOptions({QStringLiteral("a"), QStringLiteral("b")});
        d.setOptionLabels(QStringList{"A", "B"});
        QSignalSpy changed(&d, &FFDropDownController::changed);

        // A stale value is kept in the controller and merely gives a negative index. Merely asking
        // for the index must not report a change.
        QVERIFY2(d.currentIndex() < 0, "a value that is not among the options shows the hint");
        QCOMPARE(changed.count(), 0);

        // choose() takes an option index and writes the option, not its label, to the controller:
        // index 1 stores "b" and shows "B". The write comes back as the controller's own signal,
        // yet changed is told once.
        d.choose(1);
        QCOMPARE(c.value(), QVariant(QStringLiteral("b")));
        QCOMPARE(d.currentLabel(), QStringLiteral("B"));
        QCOMPARE(changed.count(), 1);
        // Choosing the current option again leaves the value equal, so nothing is told.
        d.choose(1);
        QCOMPARE(changed.count(), 1);

        // The screen sets the value itself: told once as well.
        c.setValue(QStringLiteral("a"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first(), QVariant(QStringLiteral("a")));
        QCOMPARE(d.currentIndex(), 0);

        // Disabling blocks choose() as well as opening the menu, so a call that arrives late
        // cannot alter the value: it stays "a" and the count stays 2.
        d.setDisabled(true);
        QVERIFY(!d.canOpen());
        d.choose(1);
        QCOMPARE(c.value(), QVariant(QStringLiteral("a")));
        QCOMPARE(changed.count(), 2);
    }

    void dropDownSearchClearsOnClose()
    {
        FFDropDownController d;
        d.setOptions({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
        // No labels and no delay are set here, so the option texts are searched at once. "RE"
        // matches "Red" and the middle of "Green" in either case, but not "Blue".
        d.searchController()->setText(QStringLiteral("RE"));
        QCOMPARE(d.filteredIndexes(), (QList<int>{0, 1}));
        d.menuClosed();
        QCOMPARE(d.searchController()->text(), QString());
        QCOMPARE(d.filteredIndexes(), (QList<int>{0, 1, 2}));
    }

    // A delayed filter waits for the typing to rest, matches its own texts
    // rather than the labels, and a closed menu forgets the pending search.
    void dropDownFiltersAfterTheTypingRests()
    {
        FFDropDownController d;
        d.setOptions({QStringLiteral("0.0.1"), QStringLiteral("0.0.2"), QStringLiteral("0.0.3")});
        d.setOptionLabels(QStringList{QStringLiteral("Plim"), QStringLiteral("Hbar"), QStringLiteral("Usdc")});
        d.setSearchTexts(QStringList{QStringLiteral("Plim PLIM 0.0.1"), QStringLiteral("Hbar HBAR 0.0.2"),
                                     QStringLiteral("USDC 0.0.3")});
        // From here a new search text is applied only after 200 ms without another edit.
        // filteredIndexes() keeps giving the previous result until then.
        d.setFilterDelayMs(200);
        QSignalSpy filtered(&d, &FFDropDownController::filterChanged);
        d.searchController()->setText(QStringLiteral("0.0.2"));
        // Nothing is filtered while the text may still change.
        QCOMPARE(d.filteredIndexes(), (QList<int>{0, 1, 2}));
        // This edit comes before the event loop has run, so "0.0.2" is never applied. Only index 2
        // is left, and filterChanged is counted once.
        d.searchController()->setText(QStringLiteral("0.0.3"));
        QTRY_COMPARE(d.filteredIndexes(), (QList<int>{2}));
        QCOMPARE(filtered.count(), 1); // once, for the last text
        QCOMPARE(d.appliedSearch(), QStringLiteral("0.0.3"));
        // Nothing matches: an empty menu.
        d.searchController()->setText(QStringLiteral("doge"));
        // Applies the text without waiting for the delay, so the empty result can be checked on
        // the next line.
        d.applySearchNow();
        QVERIFY(d.filteredIndexes().isEmpty());
        // Two states must be undone by the close: the applied "doge", which left the menu empty,
        // and "pl", which is still waiting. All three rows come back at once, without a timer.
        d.searchController()->setText(QStringLiteral("pl"));
        d.menuClosed();
        QCOMPARE(d.filteredIndexes(), (QList<int>{0, 1, 2}));
        QCOMPARE(d.appliedSearch(), QString());
    }

    void dropDownGoneHearsNothing()
    {
        FormFieldController c;
        // Held by pointer so that it can be destroyed in mid-test while the controller, declared
        // before it, lives on.
        auto d = std::make_unique<FFDropDownController>();
        d->setController(&c);
        d->setOptions({QStringLiteral("a")});
        QSignalSpy changed(d.get(), &FFDropDownController::changed);
        c.setValue(QStringLiteral("a"));
        QCOMPARE(changed.count(), 1);
        d.reset();
        c.setValue(QStringLiteral("b"));
        // Nothing left to call: no crash, and the controller still works.
        QCOMPARE(c.value(), QVariant(QStringLiteral("b")));

        // A replaced controller is no longer listened to.
        FormFieldController first, second;
        FFDropDownController e;
        e.setOptions({QStringLiteral("a"), QStringLiteral("b")});
        e.setController(&first);
        // Setting a second controller must drop the connection to the first. Otherwise the value
        // set on first below would be heard as a change of this drop-down.
        e.setController(&second);
        QSignalSpy heard(&e, &FFDropDownController::changed);
        first.setValue(QStringLiteral("a"));
        QCOMPARE(heard.count(), 0);
        second.setValue(QStringLiteral("b"));
        QCOMPARE(heard.count(), 1);
    }

    void checkboxInitialSelection_data()
    {
        QTest::addColumn<bool>("initialized");
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<int>("toldAtStart");
        QTest::newRow("new selection is reported after the first frame") << false << QStringList{"Guitar"} << 1;
        QTest::newRow("screen already had it") << true << QStringList{"Guitar"} << 0;
        QTest::newRow("nothing selected") << false << QStringList{} << 0;
    }
    void checkboxInitialSelection()
    {
        QFETCH(bool, initialized);
        QFETCH(QStringList, initial);
        QFETCH(int, toldAtStart);
        FormFieldController c(QVariant::fromValue(initial));
        FFCheckboxGroupController g;
        g.setOptions({"Guitar", "Drums"});
        g.setController(&c);
        // Must be set before start(), which decides whether the initial selection still has to be
        // reported.
        g.setInitialized(initialized);
        QSignalSpy changed(&g, &FFCheckboxGroupController::changed);
        g.start();
        QCOMPARE(g.checkboxValues(), initial);
        // The selection can be read straight after start(), but its report waits for the frame.
        // Flushing the scheduler stands for that frame, and only then may the count rise to
        // toldAtStart.
        QCOMPARE(changed.count(), 0);
        FrameScheduler::flush();
        QCOMPARE(changed.count(), toldAtStart);
        if (toldAtStart)
            QCOMPARE(changed.first().first().toStringList(), initial);
    }

    void checkboxCheckAndUncheck()
    {
        FormFieldController c;
        FFCheckboxGroupController g;
        g.setOptions({"Guitar", "Drums", "Bass"});
        g.setController(&c);
        g.start();
        QSignalSpy changed(&g, &FFCheckboxGroupController::changed);

        g.setChecked(1, true);
        g.setChecked(0, true);
        // Values are kept in the order they were checked, not in option order: index 1 first, then
        // index 0, gives Drums, Guitar.
        QCOMPARE(c.stringListValue(), (QStringList{"Drums", "Guitar"}));
        QVERIFY(g.isChecked(0));
        QVERIFY(!g.isChecked(2));
        g.setChecked(1, false);
        QCOMPARE(changed.count(), 3);
        // Each signal carries the whole selection as it stood then, not just the option that was
        // toggled.
        QCOMPARE(changed.at(1).first().toStringList(), (QStringList{"Drums", "Guitar"}));
        QCOMPARE(changed.at(2).first().toStringList(), QStringList{"Guitar"});

        // The screen changes the value: the group follows and tells once.
        c.setValue(QStringList{"Bass"});
        QCOMPARE(g.checkboxValues(), QStringList{"Bass"});
        QCOMPARE(changed.count(), 4);
        // A null value reads as an empty selection, so callers get an empty list from both
        // getters.
        c.setValue(QVariant());
        QCOMPARE(g.selectedValues(), QStringList{});
        QCOMPARE(g.checkboxValues(), QStringList{});
    }

    void checkboxGoneHearsNothing()
    {
        FormFieldController c(QStringList{"A"});
        int told = 0;
        {
            FFCheckboxGroupController g;
            g.setOptions({"A"});
            g.setController(&c);
            // The counter lives outside the inner block, so it can still be read after the group
            // is destroyed.
            connect(&g, &FFCheckboxGroupController::changed, this, [&] { ++told; });
            g.start();
        }
        // Runs whatever start() left for the next frame, now that the group is gone. Neither that
        // nor the later value change may reach it.
        FrameScheduler::flush();
        c.setValue(QStringList{"B"});
        QCOMPARE(told, 0);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestFFFormControls)
#include "tst_ff_form_controls.moc"
