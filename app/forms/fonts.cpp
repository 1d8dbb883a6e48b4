/*
 * Translates the design's font names into fonts that display well with the installed faces.
 * designFace registers the substitutions with Qt once and returns a font that keeps the design's
 * family name; defaultDesignFont builds the starting font of a form from it.
 */
#include "forms/fonts.h"

#include <QStringList>

#include <array>

namespace forms {
namespace {

struct FaceMapping {
  const char* design;
  const char* installed;
  QFont::StyleHint hint;
};

constexpr std::array<FaceMapping, 4> Mappings{{{"Courier New", "Liberation Mono", QFont::TypeWriter},
                                               {"Courier", "Liberation Mono", QFont::TypeWriter},
                                               {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
                                               {"Arial", "Liberation Sans", QFont::SansSerif}}};

const FaceMapping* mappingOf(const QString& face) {
  for (const FaceMapping& m : Mappings) {
    // Letter case is ignored, so "courier new" also gets its style hint.
    if (face.compare(QLatin1String(m.design), Qt::CaseInsensitive) == 0) return &m;
  }
  return nullptr;
}

void mapDesignFaces() {
  static const bool mapped = [] {
    for (const FaceMapping& m : Mappings) {
      QFont::insertSubstitution(QString::fromLatin1(m.design), QString::fromLatin1(m.installed));
    }
    return true;
  }();
  (void)mapped;
}

}  // namespace

QFont designFace(QFont font, const QString& face) {
  mapDesignFaces();
  font.setFamily(face);
  const FaceMapping* m = mappingOf(face);
  if (m) font.setStyleHint(m->hint);
  // Set in both directions: a font that goes from "Courier New" to "Arial" must lose the fixed
  // pitch it carried.
  font.setFixedPitch(m && m->hint == QFont::TypeWriter);
  return font;
}

QFont defaultDesignFont() {
  QFont font = designFace(QFont(), QString::fromLatin1(DefaultFace));
  font.setPointSizeF(DefaultPoints);
  return font;
}

}  // namespace forms
