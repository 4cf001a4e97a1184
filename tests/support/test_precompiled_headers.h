#pragma once
// What nearly every test reads besides the library's common headers, compiled
// once for all the test programs.

#include "precompiled_headers.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>
