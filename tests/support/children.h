#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// The child of parent with that object name, found as the program finds its controls. The test
// fails, naming the child, when there is none of type T.
template <class T>
T* Child(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << "no child " << name;
    return child;
}
