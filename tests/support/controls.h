// Finding a window's controls by object name, as the window tests do.
#pragma once

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace velmora::test {

// The child of `parent` named `name` (its control name); a test failure, and
// null, when there is none of that type.
template <typename T = QWidget> T* Find(const QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << "no control " << name;
    return child;
}

} // namespace velmora::test
