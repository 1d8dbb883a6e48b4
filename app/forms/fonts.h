#pragma once
// The faces the windows were designed in. "Courier New" and "Courier" (the
// name boxes, level labels and word boxes) and "MS Sans Serif" and "Arial"
// (everything else) are not on a Linux desktop; each is mapped once onto an
// installed face with the same metrics (Liberation Mono, Liberation Sans), so
// that texts take the room they were designed for. A Courier face is also
// marked fixed-pitch: where no mapped face is installed the fallback is
// another fixed-pitch face, never a proportional one.
//
// Every form starts with DefaultFace at DefaultPoints, as designed windows
// do; Control::setFontName goes through designFace(), so FontName keeps the
// design's name while the widget shows the mapped face.

#include <QFont>
#include <QString>

namespace forms {

inline constexpr char DefaultFace[] = "MS Sans Serif";
inline constexpr double DefaultPoints = 8;

/// `font` with the design face `face`: its family, and the style hint that
/// guides the fallback. Registers the face mappings on first use.
QFont designFace(QFont font, const QString& face);

/// The font a new form starts with.
QFont defaultDesignFont();

}  // namespace forms
