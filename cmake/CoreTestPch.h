#pragma once
#include "CorePch.h"
#include "../Tests/QtPrinters.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
