#include "bare_window.h"

#include "picture/sheet_composer.h"

#include <QPainter>
#include <QToolButton>

#include <array>
#include <cstddef>

namespace bench {

namespace {

// The real window's client area, button and sheet places, so that both
// windows repaint areas of the same size.
constexpr QSize kClientSize{599, 619};
constexpr QRect kButtonGeometry{5, 112, 110, 22};
constexpr QRect kPictureGeometry{120, 8, picture::kSheetWidth, picture::kSheetHeight};

// An opaque picture that the click paints over in the other of two colours.
class Picture : public QWidget {
public:
    explicit Picture(QWidget* parent) : QWidget(parent), image_(kPictureGeometry.size(), QImage::Format_RGB32)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        image_.fill(kColors[shown_]);
    }

    void paintOver()
    {
        shown_ = 1 - shown_;
        image_.fill(kColors[shown_]);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), image_);
    }

private:
    static constexpr std::array<Qt::GlobalColor, 2> kColors{Qt::white, Qt::darkRed};
    QImage image_;
    std::size_t shown_ = 0;
};

}  // namespace

BareWindow::BareWindow()
{
    resize(kClientSize);
    button_ = new QToolButton(this);
    button_->setGeometry(kButtonGeometry);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setText(QStringLiteral("Swap"));
    auto* picture = new Picture(this);
    picture->setGeometry(kPictureGeometry);
    picture_ = picture;
    connect(button_, &QToolButton::clicked, picture, &Picture::paintOver);
}

}  // namespace bench
