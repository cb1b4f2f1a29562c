#pragma once
// The pad's button: a flat face in its own colour, a highlight colour while
// pressed, a hot-track colour while the mouse is over it, a caption that is
// drawn either normal or raised (embossed), a hand cursor. The note buttons,
// the change panel's four buttons and the key dialog's buttons are all of
// this class, so every colour command reaches all of them alike.
#include "base/Color.h"
#include <QPushButton>

namespace sev {

// The colours every pad button starts with: face, pressed highlight, and the
// hot-track colour under the mouse.
constexpr TColor kPadFaceColor = rgbColor(244, 244, 240);
constexpr TColor kPadHighlightColor = rgbColor(106, 141, 244);
constexpr TColor kPadHotTrackColor = rgbColor(255, 199, 60);

class PadButton : public QPushButton {
    Q_OBJECT
public:
    enum class TextStyle { Normal, Raised };

    explicit PadButton(const QString &text, QWidget *parent = nullptr);

    TColor faceColor() const { return m_face; }
    void setFaceColor(TColor c);
    TColor textColor() const { return m_text; }
    void setTextColor(TColor c);
    void setHighlightColor(TColor c) { m_highlight = c; update(); }
    void setHotTrack(bool on) { m_hotTrack = on; update(); }
    void setHotTrackColor(TColor c) { m_hotTrackColor = c; update(); }
    TextStyle textStyle() const { return m_style; }
    void setTextStyle(TextStyle s);
    // The light text style draws the caption without a heavy shadow.
    void setLightTextStyle(bool on) { m_light = on; update(); }

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    TColor m_face = clBtnFace;
    TColor m_text = clWindowText;
    TColor m_highlight = kPadHighlightColor;
    TColor m_hotTrackColor = kPadHotTrackColor;
    bool m_hotTrack = true;
    bool m_hovered = false;
    bool m_light = true;
    TextStyle m_style = TextStyle::Normal;
};

} // namespace sev
