// The value of drop-downs and checkbox groups: kept initial value, notices
// only on a change, no value distinct from an empty one.

#include "ff/form_field_controller.h"

#include <QSignalSpy>
#include <QtTest>

// Checks FormFieldController by writing values and counting valueChanged emissions with a
// QSignalSpy, so a write that should be silent shows up as an extra count. Each test builds its
// own controller and attaches the spy before the first write, since a spy records only what is
// emitted after it exists.
class TestFormFieldController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsInitialValueAndNotifiesOnChange()
    {
        FormFieldController controller(QVariant(QStringLiteral("Rock")));
        QSignalSpy spy(&controller, &FormFieldController::valueChanged);
        QCOMPARE(controller.value().toString(), QStringLiteral("Rock"));
        QCOMPARE(controller.initialValue().toString(), QStringLiteral("Rock"));

        controller.setValue(QStringLiteral("Rock"));
        QCOMPARE(spy.count(), 0);
        controller.setValue(QStringLiteral("Jazz"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(controller.initialValue().toString(), QStringLiteral("Rock"));
        QCOMPARE(controller.valueAs<QString>(), std::optional<QString>(QStringLiteral("Jazz")));
    }

    void noValueIsNotAnEmptyValue()
    {
        auto *controller = FormFieldController::make<QStringList>(std::nullopt, this);
        QSignalSpy spy(controller, &FormFieldController::valueChanged);
        QVERIFY(!controller->hasValue());
        QVERIFY(!controller->valueAs<QStringList>());
        // A QVariant holding an empty list is still a valid QVariant, so going from no value to it
        // counts as a change.
        controller->setValue(QVariant(QStringList()));
        QCOMPARE(spy.count(), 1);
        QVERIFY(controller->hasValue());
        controller->setValue(QVariant(QStringList{QStringLiteral("a")}));
        // Equal content in a separate list is no change: two writes take the count from 1 to 2,
        // not 3.
        controller->setValue(QVariant(QStringList{QStringLiteral("a")}));
        QCOMPARE(spy.count(), 2);
        controller->clear();
        QCOMPARE(spy.count(), 3);
        QVERIFY(!controller->hasValue());
    }
};

QTEST_GUILESS_MAIN(TestFormFieldController)
#include "tst_form_field_controller.moc"
