#pragma once
// The core library's header plus what the core tests include most. GoogleTest alone would
// otherwise cost each test batch almost a second.
#include "CorePch.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
