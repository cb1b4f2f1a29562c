#pragma once
// The text form of a stored colour: a colour name such as "clSilver" when the
// value has one, otherwise "$" and eight upper-case hexadecimal digits.
#include "base/Color.h"
#include <QString>

namespace sev {

QString colorToText(TColor color);
// A name of the colour table (any letter case) or an integer text; anything
// else throws an Error quoting the text.
TColor textToColor(const QString &text);

} // namespace sev
