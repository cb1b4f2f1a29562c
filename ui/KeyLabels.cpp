#include "ui/KeyLabels.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace sev {

namespace {

// A key's label as its cap shows it: a letter in its capital form as the
// layout's shifted level gives it (Turkish "i" is "İ", not "I").
QString capLabel(xkb_keysym_t plain, xkb_keysym_t shifted)
{
    const char32_t p = xkb_keysym_to_utf32(plain);
    if (p <= 0x20 || p == 0x7F)
        return {};
    const QString base = QString::fromUcs4(&p, 1);
    if (base.at(0).isLetter()) {
        const char32_t s = xkb_keysym_to_utf32(shifted);
        if (s > 0x20) {
            const QString upper = QString::fromUcs4(&s, 1);
            if (upper.at(0).isLetter())
                return upper;
        }
    }
    return base.toUpper();
}

// The X server's keymap and layout group, read again when the last reading
// is more than a moment old: a dialog full of keys reads it once, and a
// layout switched meanwhile shows at the next look.
class X11Keymap {
public:
    ~X11Keymap() { reset(); }

    QString label(xcb_connection_t *c, std::uint8_t code)
    {
        if (!m_keymap || m_age.elapsed() > 250)
            load(c);
        if (!m_keymap)
            return {};
        const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, code);
        if (layout == XKB_LAYOUT_INVALID)
            return {};
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(m_keymap, code, layout, 0, &syms) < 1)
            return {};
        const xkb_keysym_t plain = syms[0];
        xkb_keysym_t shifted = XKB_KEY_NoSymbol;
        if (xkb_keymap_key_get_syms_by_level(m_keymap, code, layout, 1, &syms) >= 1)
            shifted = syms[0];
        return capLabel(plain, shifted);
    }

private:
    void load(xcb_connection_t *c)
    {
        reset();
        m_age.start();
        if (!m_setUp) {
            m_setUp = xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                                  XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                                  nullptr) == 1;
            if (!m_setUp)
                return;
        }
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
        if (device < 0)
            return;
        if (!m_context)
            m_context = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                                        XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        if (!m_context)
            return;
        m_keymap = xkb_x11_keymap_new_from_device(m_context, c, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (m_keymap)
            m_state = xkb_x11_state_new_from_device(m_keymap, c, device);
        if (!m_state)
            reset();
    }

    void reset()
    {
        if (m_state)
            xkb_state_unref(m_state);
        if (m_keymap)
            xkb_keymap_unref(m_keymap);
        m_state = nullptr;
        m_keymap = nullptr;
    }

    bool m_setUp = false;
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
    QElapsedTimer m_age;
};

QHash<std::uint8_t, QString> &learned()
{
    static QHash<std::uint8_t, QString> labels;
    return labels;
}

} // namespace

QString keyLabelAt(std::uint8_t keyCode)
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        static X11Keymap keymap;
        if (xcb_connection_t *c = x11->connection())
            return keymap.label(c, keyCode);
    }
    return learned().value(keyCode);
}

std::function<QString(std::uint8_t)> keyLabels()
{
    return [](std::uint8_t code) { return keyLabelAt(code); };
}

void learnKeyLabel(const QKeyEvent *event)
{
    // Only where no keymap can be read: X11 has the server's, and key
    // events without a platform behind them (offscreen) teach nothing.
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (!wayland)
        return;
    const quint32 code = event->nativeScanCode();
    if (code == 0 || code > 255 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return;
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace())
        return;
    // Without the keymap there is no shifted level to ask: an "i" anywhere
    // but at the US I's place is on a Turkish board, whose cap reads "İ".
    constexpr quint32 UsIPlace = 31;
    const QString label = text == QLatin1String("i") && code != UsIPlace ? QStringLiteral("İ") : text.toUpper();
    learned().insert(static_cast<std::uint8_t>(code), label);
}

} // namespace sev
