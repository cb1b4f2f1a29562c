/*
 * Checks that sev::withDefaultApplication sets one MIME type's default handler in the bytes of a
 * mimeapps.list and leaves everything else as it was. The check runs a table of before and after
 * texts through one loop.
 */
#include "shell/RegistrationIo.h"

#include <gtest/gtest.h>

// name labels a failure through SCOPED_TRACE, before is the file's content handed in, and after is
// the exact byte sequence that must come back.
struct ListCase {
    const char *name;
    const char *before;
    const char *after;
};

TEST(MimeAppsList, SetsOurDefaultAndLeavesEverythingElseAlone)
{
    // The expected texts fix the layout. A missing group is added after a blank line, a new entry
    // goes after the group's last entry rather than after the blank line, and a replaced entry
    // keeps its place and loses the spaces around '='. Only whole-key matches inside [Default
    // Applications] count.
    const ListCase cases[] = {
        {"no file yet", "",
         "[Default Applications]\napplication/x-zezoverur=sev.desktop;\n"},
        {"other groups only, no final newline", "[Added Associations]\ntext/plain=ed.desktop;",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n"
         "[Default Applications]\napplication/x-zezoverur=sev.desktop;\n"},
        {"appended after the group's last entry, before the blank line",
         "[Default Applications]\ntext/plain=ed.desktop;\n\n[Removed Associations]\nimage/png=x.desktop;\n",
         "[Default Applications]\ntext/plain=ed.desktop;\napplication/x-zezoverur=sev.desktop;\n\n"
         "[Removed Associations]\nimage/png=x.desktop;\n"},
        {"older entry replaced in place, with blanks around '='",
         "# mine\n[Default Applications]\napplication/x-zezoverur = old.desktop;\ntext/plain=ed.desktop;\n",
         "# mine\n[Default Applications]\napplication/x-zezoverur=sev.desktop;\ntext/plain=ed.desktop;\n"},
        {"duplicates of our type dropped, other groups' lines for it kept",
         "[Added Associations]\napplication/x-zezoverur=other.desktop;\n"
         "[Default Applications]\napplication/x-zezoverur=a.desktop;\napplication/x-zezoverur=b.desktop;\n",
         "[Added Associations]\napplication/x-zezoverur=other.desktop;\n"
         "[Default Applications]\napplication/x-zezoverur=sev.desktop;\n"},
        {"a longer type with our name as prefix is another type",
         "[Default Applications]\napplication/x-zezoverur-old=z.desktop;\n",
         "[Default Applications]\napplication/x-zezoverur-old=z.desktop;\napplication/x-zezoverur=sev.desktop;\n"},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is byte for byte, so a changed newline or space fails the case.
        EXPECT_EQ(sev::withDefaultApplication(QByteArray(c.before), QStringLiteral("application/x-zezoverur"),
                                              QStringLiteral("sev.desktop")),
                  QByteArray(c.after));
    }
}
