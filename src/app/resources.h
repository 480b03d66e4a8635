// The program's own pictures and cursor, embedded with Qt resources.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace domicra {

// A picture resource by name: tried as a bitmap first, then as an icon. A missing one gives a
// null pixmap.
QPixmap ResourcePicture(const QString& name);

// An icon resource by name ("QV", "new", ...); a missing one gives a null icon.
QIcon ResourceIcon(const QString& name);

// The hand pointer "h_point".
QCursor HandCursor();

}  // namespace domicra
