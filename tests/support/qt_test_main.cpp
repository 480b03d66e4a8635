// One QApplication per test program, offscreen unless the caller chose a platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "platform/qt/dialog_units.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(domicra::DialogFont());
  return RUN_ALL_TESTS();
}
