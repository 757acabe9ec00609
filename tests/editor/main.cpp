#include <QApplication>
#include <gtest/gtest.h>

// The widgets paint offscreen; they need no X server.
int main(int argc, char** argv) {
    // Mesa's shader cache thread can outlive the leak checker's stop at exit.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
