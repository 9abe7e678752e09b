// MnemonicStyle: the desktop's style, with the menu bar's access letters
// underlined only while Alt is held, as desktop users know them: the labels
// stay clean, and holding Alt shows which letter opens which menu. The menu
// bar's overflow arrows are loaded when first shown (LazyStandardIcon), not
// when the bar is made. GUI thread only.
#ifndef _KIT_MNEMONIC_STYLE_H
#define _KIT_MNEMONIC_STYLE_H

#include <QProxyStyle>

namespace BPrivate {

class MnemonicStyle : public QProxyStyle
{
public:
	MnemonicStyle();

	int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
	              QStyleHintReturn* returnData) const override;
	QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
	                   const QWidget* widget) const override;

protected:
	bool eventFilter(QObject* watched, QEvent* event) override;

private:
	void SetAltHeld(bool held);

	bool fAltHeld;
};

} // namespace BPrivate

#endif
