// The headers nearly every test includes, compiled once for all of them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <testsupport/QtPrinters.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
