#pragma once
// Several QtTest classes share one test program: each registers itself under
// its file's name, and the program runs the one named by its first argument,
// in a process of its own, as QTEST_MAIN would. Each test process gets a
// temporary home folder and a keyring service of its own, so tests running
// at the same time never share a file or a keyring entry.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQuickTextureFactory>
#include <QTest>

namespace testsupport {

// How long a test waits for what it asserts before it fails. A loaded
// machine (every core busy, twice as many tests as cores, or two cores in
// all) runs a test fifteen times slower than a quiet one: what comes in a
// third of a second alone takes five there. A wait that succeeds ends as
// soon as its condition holds, so only a failure waits this long.
inline constexpr int kWaitTimeoutMs = 30000;

} // namespace testsupport

// QtTest's waits without a time-out of their own wait that long, not QtTest's 5 s.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, testsupport::kWaitTimeoutMs)
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, testsupport::kWaitTimeoutMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, testsupport::kWaitTimeoutMs)

namespace TestRegistry {

using Runner = int (*)(int argc, char **argv);

// Registers the test of `file` (its base name without extension is the test's
// name). Returns true so it can initialise a static.
bool add(const char *file, Runner run);
// Runs the named test with the remaining arguments; 2 when none has the name.
int run(int argc, char **argv);

// Has Qt Quick choose its scene graph back end now, on this thread. Qt's image
// loader thread makes that choice too when it hands over its first picture,
// without a lock: a view made before its window could have that thread win
// the race, and the window then started OpenGL instead of the software back
// end the tests ask for (and aborted on a machine without it).
inline void settleSceneGraphBackend()
{
    delete QQuickTextureFactory::textureFactoryForImage(QImage(1, 1, QImage::Format_ARGB32_Premultiplied));
}

template<typename T>
int runGui(int argc, char **argv, const char *file)
{
    if constexpr (requires { T::initMain(); })
        T::initMain();
    QGuiApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    settleSceneGraphBackend();
    T test;
    QTest::setMainSourcePath(file);
    return QTest::qExec(&test, argc, argv);
}

template<typename T>
int runGuiless(int argc, char **argv, const char *file)
{
    if constexpr (requires { T::initMain(); })
        T::initMain();
    QCoreApplication app(argc, argv);
    T test;
    QTest::setMainSourcePath(file);
    return QTest::qExec(&test, argc, argv);
}

} // namespace TestRegistry

#define ONDRIX_TEST_REGISTER_(Tag, body)                                                                       \
    namespace {                                                                                                \
    int ondrixRunTest_##Tag(int argc, char **argv) { body; }                                                   \
    [[maybe_unused]] const bool ondrixTestRegistered_##Tag = TestRegistry::add(__FILE__, &ondrixRunTest_##Tag); \
    }

// QTEST_MAIN and QTEST_GUILESS_MAIN for a program of several tests.
#define ONDRIX_TEST_MAIN(TestObject) \
    ONDRIX_TEST_REGISTER_(TestObject, return TestRegistry::runGui<TestObject>(argc, argv, __FILE__))
#define ONDRIX_TEST_GUILESS_MAIN(TestObject) \
    ONDRIX_TEST_REGISTER_(TestObject, return TestRegistry::runGuiless<TestObject>(argc, argv, __FILE__))
// A test with a start of its own: `function(argc, argv)` creates the application and runs the test.
#define ONDRIX_TEST_CUSTOM_MAIN(function) ONDRIX_TEST_REGISTER_(function, return function(argc, argv))
