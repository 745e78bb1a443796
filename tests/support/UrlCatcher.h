/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef URL_CATCHER_H
#define URL_CATCHER_H

#include <vector>

#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QUrl>

// Stands in for the desktop's opener of URLs of one scheme while it lives, and keeps what
// it was asked to open.
class UrlCatcher : public QObject {
	Q_OBJECT
public:
	explicit UrlCatcher(const QString& scheme)
		:
		fScheme(scheme)
	{
		QDesktopServices::setUrlHandler(scheme, this, "Open");
	}

	~UrlCatcher() override { QDesktopServices::unsetUrlHandler(fScheme); }

	std::vector<QUrl> opened;

public slots:
	void Open(const QUrl& url) { opened.push_back(url); }

private:
	QString fScheme;
};

#endif // URL_CATCHER_H
