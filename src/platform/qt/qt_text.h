// Texts at the window's edge: the program's Windows-1252 bytes to Qt strings and back.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string>

namespace domicra {

// Calls visit(codePoint, character) for every character of text in order, where character is the
// one or two UTF-16 units it takes (a surrogate pair is one character; a lone surrogate stands for
// itself).
template <typename Visit>
void ForEachCodePoint(const QString& text, Visit&& visit) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      visit(static_cast<char32_t>(QChar::surrogateToUcs4(c, text[i + 1])), QStringView(text).mid(i, 2));
      ++i;
    } else {
      visit(static_cast<char32_t>(c.unicode()), QStringView(text).mid(i, 1));
    }
  }
}

QString ToQt(const std::string& cp1252);

// A path (the file system's bytes) as Qt shows it, and back; any bytes survive the round trip.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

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
