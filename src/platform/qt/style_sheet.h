// Pieces of style sheets that the program's windows share.
#pragma once

#include <QColor>
#include <QString>

namespace domicra {

// A colour as a style sheet writes it: rgb(R,G,B).
inline QString Rgb(const QColor& c) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// A thin sunken edge, as a static edge or a sunken label shows it.
inline const QString kSunkenEdge = QStringLiteral("border:1px solid; border-color:#808080 #ffffff #ffffff #808080;");

}  // namespace domicra
