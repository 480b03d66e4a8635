/*
 * Converts between the program's Windows-1252 bytes and Qt strings by way of UTF-8, and passes
 * paths through Qt's file name encoding instead. It also measures box text as it is stored, with
 * each line break counting two for CR LF. StoredLength and FittingPrefix share IsLineBreak, so a
 * limit checked with one matches the cut made by the other.
 */
#include "platform/qt/qt_text.h"

#include <QFile>

#include "platform/cp1252.h"

namespace domicra {

QString ToQt(const std::string& cp1252) {
  std::string utf8 = Cp1252ToUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> FromQt(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString FirstUnencodable(const QString& text) {
  QString first;
  ForEachCodePoint(text, [&](char32_t cp, QStringView ch) {
    // Only the first refused character is kept; later ones are still visited but ignored.
    if (first.isEmpty() && !CodePointToCp1252(cp)) first = ch.toString();
  });
  return first;
}

static bool IsLineBreak(QChar c) {
  return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

qsizetype StoredLength(const QString& text) {
  qsizetype length = 0;
  for (QChar c : text) length += IsLineBreak(c) ? 2 : 1;
  return length;
}

qsizetype FittingPrefix(const QString& text, qsizetype room) {
  qsizetype used = 0, keep = 0;
  for (; keep < text.size(); ++keep) {
    const qsizetype cost = IsLineBreak(text[keep]) ? 2 : 1;
    // With room 3 and text "a\nb", the "a" and the break use all 3, so "b" is left out and 2 is
    // returned.
    if (used + cost > room) break;
    used += cost;
  }
  return keep;
}

QString PathToQt(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQt(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace domicra
