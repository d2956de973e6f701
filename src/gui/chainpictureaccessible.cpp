/*
 * Gives assistive technology the chain picture's title as its name and its box-by-box description
 * as its description; every other text is the widget's usual one.
 */
#include "chainpictureaccessible.h"

#include "chainpicture.h"

ChainPictureAccessible::ChainPictureAccessible(ChainPicture *picture) : QAccessibleWidget(picture, QAccessible::Graphic)
{
}

ChainPicture *ChainPictureAccessible::picture() const
{
    return static_cast<ChainPicture *>(widget());
}

QString ChainPictureAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return picture()->title();
    case QAccessible::Description:
        return picture()->description();
    default:
        return QAccessibleWidget::text(t);
    }
}
