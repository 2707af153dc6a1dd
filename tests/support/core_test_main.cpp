// Test main for rule-level tests: a QCoreApplication, no Gui.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VelmoraTests"));
    return RUN_ALL_TESTS();
}
