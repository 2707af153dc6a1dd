// Test main for window and browser tests: a QApplication from the real arguments.
#include <QApplication>
#include <gtest/gtest.h>

// Each test program gets a real QApplication from the real argument list:
// the browser engine refuses to start without one.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelmoraTests"));
    return RUN_ALL_TESTS();
}
