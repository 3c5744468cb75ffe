#pragma once

#include <initializer_list>
#include <string>

// The tools speak English, or on Linux the user's language where the
// installed catalogue has it (French), one language for a whole run: the
// system's own messages (strerror) follow the same choice.
namespace Translation {

// Chooses the run's language from the locale (LC_ALL, LC_MESSAGES, LANG),
// once, first thing in main. The catalogue is looked for beside the program,
// in ../share/locale, as installed and as built.
void Start();

// The text in the run's language; `english` is its message id.
const char* Tr(const char* english);

// `text` with %1, %2... replaced by `values`, in the order the text (or its
// translation) wants them.
std::string Fill(const std::string& text, std::initializer_list<std::string> values);

} // namespace Translation
