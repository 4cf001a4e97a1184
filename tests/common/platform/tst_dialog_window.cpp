// The program's real file dialogs on a platform without one of its own (the
// offscreen platform here): opening one file, several, and saving, each in
// Qt's own dialog in a window of its own over the asking view's window,
// accepted with a typed path, cancelled by its button and closed by its frame;
// and, when Qt's own dialog cannot be made, a message and no dialog at all.
#include "support/test_registry.h"

#include "common/platform/dialog_window.h"
#include "common/platform/save_file_dialog.h"
#include "common/upload/qml_file_dialog.h"
#include "common/upload/upload_data.h"
#include "support/file_dialog_driver.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

enum class Kind { openOne, openSeveral, save };
enum class Action { typePath, cancelButton, closeWindow };

// What a dialog answered: a list of paths (empty when cancelled).
struct Outcome {
    bool done = false;
    QStringList paths;
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Action)

class TestDialogWindow : public QObject {
    Q_OBJECT

    QmlHarness m_qml;
    QQuickItem *m_view = nullptr;
    QTemporaryDir m_dir;
    std::shared_ptr<FileDialogPort> m_port = std::make_shared<QmlFileDialogPort>();

    // Opens the dialog of `kind` as a view of the window would, and keeps its answer.
    void ask(Kind kind, QObject *requester, Outcome &outcome)
    {
        if (kind == Kind::save) {
            [](Outcome &out, QObject *r) -> QCoro::Task<void> {
                const std::optional<QString> path =
                    co_await SaveFileDialog::current().choosePath(r, {QStringLiteral("ondrix-wallet-keys"), QStringLiteral("zip"),
                                                                      QStringLiteral("application/zip")});
                if (path)
                    out.paths = {*path};
                out.done = true;
            }(outcome, requester);
            return;
        }
        FileDialogRequest request;
        request.title = QStringLiteral("Choose");
        request.extensions = {QStringLiteral("wav")};
        request.multiple = kind == Kind::openSeveral;
        [](Outcome &out, std::shared_ptr<FileDialogPort> port, QObject *r, FileDialogRequest req) -> QCoro::Task<void> {
            out.paths = co_await port->choose(r, req);
            out.done = true;
        }(outcome, m_port, requester, request);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        UploadViews::install();
        m_view = m_qml.createInWindow("import QtQuick\nItem { objectName: \"askingView\" }\n", QSize(1100, 760));
        QVERIFY2(m_view, qPrintable(testsupport::joined(m_qml.messages())));
        m_qml.window()->requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), m_qml.window());
    }
    void init() { m_qml.clearMessages(); }

    void withoutQtsOwnDialogNothingOpensAndTheUserIsTold_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("open") << Kind::openOne;
        QTest::newRow("save") << Kind::save;
    }
    void withoutQtsOwnDialogNothingOpensAndTheUserIsTold()
    {
        QFETCH(Kind, kind);
        // An engine in which a module Qt's own dialog is built from does not
        // load, as on a machine where it is not installed.
        QTemporaryDir imports;
        QVERIFY(QDir(imports.path()).mkpath(QStringLiteral("Qt/labs/folderlistmodel")));
        QFile qmldir(imports.filePath(QStringLiteral("Qt/labs/folderlistmodel/qmldir")));
        QVERIFY(qmldir.open(QIODevice::WriteOnly));
        qmldir.write("module Qt.labs.folderlistmodel\nimport Ondrix.Missing.ForTheTest\n");
        qmldir.close();
        QmlHarness broken;
        broken.engine().addImportPath(imports.path());
        QQuickItem *view = broken.createInWindow("import QtQuick\nItem {}\n", QSize(800, 600));
        QVERIFY(view);
        QVERIFY(!DialogWindow::quickDialogLoads(&broken.engine()));
        OnboardingTestSupport::ToastRecorder toasts;

        Outcome outcome;
        ask(kind, view, outcome);
        QTRY_VERIFY(outcome.done);
        QVERIFY(outcome.paths.isEmpty());
        QVERIFY(!testsupport::fileDialogWindow());
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.toasts().last().message, QStringLiteral("The file dialog could not be opened."));
    }

    void eachDialogInAWindowOfItsOwn_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Action>("action");
        QTest::newRow("open one, typed path") << Kind::openOne << Action::typePath;
        QTest::newRow("open one, cancelled") << Kind::openOne << Action::cancelButton;
        QTest::newRow("open one, window closed") << Kind::openOne << Action::closeWindow;
        QTest::newRow("open several, typed path") << Kind::openSeveral << Action::typePath;
        QTest::newRow("open several, cancelled") << Kind::openSeveral << Action::cancelButton;
        QTest::newRow("save, typed path") << Kind::save << Action::typePath;
        QTest::newRow("save, cancelled") << Kind::save << Action::cancelButton;
        QTest::newRow("save, window closed") << Kind::save << Action::closeWindow;
    }
    void eachDialogInAWindowOfItsOwn()
    {
        QFETCH(Kind, kind);
        QFETCH(Action, action);
        QVERIFY(!DialogWindow::platformHasNativeFileDialog());
        // A file to open, or a new one to save to (it need not exist).
        const QString path = m_dir.filePath(kind == Kind::save ? QStringLiteral("saved keys.zip") : QStringLiteral("take one.wav"));
        if (kind != Kind::save) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
        }

        Outcome outcome;
        ask(kind, m_view, outcome);
        QString error;
        QPointer<QQuickWindow> dialog = testsupport::waitForFileDialogWindow(&error);
        QVERIFY2(dialog, qPrintable(error));
        // Its own window, a modal child of the asking view's window, over it and within it.
        QVERIFY(dialog.data() != m_qml.window());
        QCOMPARE(dialog->transientParent(), m_qml.window());
        QCOMPARE(dialog->modality(), Qt::WindowModal);
        QVERIFY(m_qml.window()->geometry().contains(dialog->geometry()));
        QVERIFY(!outcome.done);
        QVERIFY(testsupport::fileDialogButton(dialog, kind == Kind::save ? QStringLiteral("Save") : QStringLiteral("Open")));

        switch (action) {
        case Action::typePath:
            QVERIFY2(testsupport::typePathIntoFileDialog(dialog, path, &error), qPrintable(error));
            break;
        case Action::cancelButton:
            QVERIFY2(testsupport::cancelFileDialog(dialog, &error), qPrintable(error));
            break;
        case Action::closeWindow:
            dialog->close();
            QVERIFY2(testsupport::waitForFileDialogGone(&error), qPrintable(error));
            break;
        }
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.paths, action == Action::typePath ? QStringList{path} : QStringList());
        // The keyboard is back with the window that asked, and the dialog's window goes.
        QTRY_COMPARE(QGuiApplication::focusWindow(), m_qml.window());
        QTRY_VERIFY(!dialog);
        CHECK_NO_MESSAGES(m_qml);
    }

    void aSecondDialogOpensAfterTheFirst()
    {
        // Each ask makes a dialog of its own; the one before leaves nothing behind.
        for (int round = 0; round < 2; ++round) {
            Outcome outcome;
            ask(Kind::openOne, m_view, outcome);
            QString error;
            QQuickWindow *dialog = testsupport::waitForFileDialogWindow(&error);
            QVERIFY2(dialog, qPrintable(error));
            QVERIFY2(testsupport::cancelFileDialog(dialog, &error), qPrintable(error));
            QTRY_VERIFY(outcome.done);
        }
        int dialogWindows = 0;
        QTRY_VERIFY([&] {
            dialogWindows = 0;
            for (QWindow *w : QGuiApplication::topLevelWindows())
                dialogWindows += w->objectName() == QLatin1String(DialogWindow::kWindowName);
            return dialogWindows == 0;
        }());
        CHECK_NO_MESSAGES(m_qml);
    }

};

ONDRIX_TEST_MAIN(TestDialogWindow)
#include "tst_dialog_window.moc"
