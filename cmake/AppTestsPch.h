#pragma once
// The app library's header plus what the app tests include most. GoogleTest, Qt Test and its
// signal spy would otherwise cost each test batch about 3 s.
#include "AppPch.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>
