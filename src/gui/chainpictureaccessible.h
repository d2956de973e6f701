#pragma once

#include <QAccessibleWidget>

class ChainPicture;

// The picture of a strategy's chain as assistive technology meets it: a
// graphic named by the strategy it is of, whose description says box by box
// what it shows. Assistive technology hears when the picture shows another
// chain.
class ChainPictureAccessible : public QAccessibleWidget
{
public:
    explicit ChainPictureAccessible(ChainPicture *picture);

    QString text(QAccessible::Text t) const override;

private:
    ChainPicture *picture() const;
};
