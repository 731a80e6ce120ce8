#pragma once
#include "AppPch.h"
#include "../Tests/QtPrinters.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
