// Texts at the window's edge: the program's Windows-1252 bytes to Qt strings and back.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace domicra {

QString ToQt(const std::string& cp1252);

// nullopt when the text holds a character that Windows-1252 cannot hold.
std::optional<std::string> FromQt(const QString& text);

// The first character of text that Windows-1252 cannot hold, or an empty string.
QString FirstUnencodable(const QString& text);

// Length of a box's text as the program stores it: every line break (LF, line or paragraph
// separator) counts two, for CR LF.
qsizetype StoredLength(const QString& text);

// How many leading characters of text fit into room stored characters.
qsizetype FittingPrefix(const QString& text, qsizetype room);

}  // namespace domicra
