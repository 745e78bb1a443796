#include <TranslationUtils.h>

#include <QByteArray>
#include <QImage>

#include <Bitmap.h>
#include <File.h>
#include <PositionIO.h>

namespace {

BBitmap*
Decode(const QByteArray& data)
{
	if (data.isEmpty())
		return nullptr;
	QImage image;
	if (!image.loadFromData(data) || image.isNull())
		return nullptr;
	BBitmap* bitmap = new BBitmap(image);
	if (bitmap->IsValid())
		return bitmap;
	delete bitmap;
	return nullptr;
}

} // namespace

BBitmap*
BTranslationUtils::GetBitmap(const char* name, BTranslatorRoster* roster)
{
	return GetBitmapFile(name, roster);
}

BBitmap*
BTranslationUtils::GetBitmapFile(const char* name, BTranslatorRoster* roster)
{
	if (name == nullptr)
		return nullptr;
	BFile file(name, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return nullptr;
	return GetBitmap(&file, roster);
}

BBitmap*
BTranslationUtils::GetBitmap(BPositionIO* stream, BTranslatorRoster*)
{
	if (stream == nullptr)
		return nullptr;
	QByteArray data;
	char buffer[16384];
	while (true) {
		ssize_t bytes = stream->Read(buffer, sizeof(buffer));
		if (bytes < 0)
			return nullptr;
		if (bytes == 0)
			break;
		data.append(buffer, bytes);
	}
	return Decode(data);
}
