#pragma once
// The program's own resources (library sevrinto_appres):
//   :/icons/00.svg .. :/icons/21.svg  tool bar and menu images, by image index
//   :/app/sevrinto.svg                program icon (scalable)
//   :/app/sevrinto-32.png             program icon, 32 x 32 (rendered from the SVG at build time)
//   :/app/close.svg                   close button picture of the help window
//   :/style/amethyst.qss              the program's look (application style sheet)
//   :/help/help.txt                   help text in Turkish, UTF-8
//   :/help/help.en.txt                the same help in English, UTF-8
namespace sev {

// Registers the resources. Linking the library registers them already; call
// this at start anyway, so that a linker that drops unreferenced objects of a
// static library cannot leave them out. Calling it more than once is harmless.
void initAppResources();

} // namespace sev
