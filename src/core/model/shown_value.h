#pragma once
// A value (argument, option, path, scheme value) as a message quotes it: control
// characters and NUL escaped ("\n", "\t", "\0", "\x1B"), and at most about 40
// characters, the rest cut ("…"). Paths keep their end, where the file's name is.

#include <QString>

enum class ShownElide { End, Middle };
QString ShownValue(const QString &text, ShownElide elide = ShownElide::End);
