#include "scaledicon.h"

#include <QPainter>
#include <QSvgRenderer>

ScaledIcon::ScaledIcon(const QString& path, QWidget* parent)
    : QWidget(parent), m_path(path), m_renderer(new QSvgRenderer(path, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF ScaledIcon::pictureRect() const
{
    QSizeF picture = m_renderer->defaultSize();
    if (picture.isEmpty())
        return {};
    picture.scale(size(), Qt::KeepAspectRatio);
    return { (width() - picture.width()) / 2.0, (height() - picture.height()) / 2.0, picture.width(), picture.height() };
}

void ScaledIcon::paintEvent(QPaintEvent*)
{
    const QRectF target = pictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, target);
}
