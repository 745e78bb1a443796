/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The one place pictures are read: what each loader takes, and what it refuses before a
// window has to hold it.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <Bitmap.h>

#include "BitmapLoader.h"

namespace {

std::vector<uint8>
Encoded(int width, int height, const char* format)
{
	QImage image(width, height, QImage::Format_ARGB32);
	image.fill(QColor(200, 0, 0));
	QByteArray bytes;
	QBuffer buffer(&bytes);
	buffer.open(QIODevice::WriteOnly);
	image.save(&buffer, format);
	return std::vector<uint8>(bytes.begin(), bytes.end());
}

// A PNG picture of the size, padded with a trailing chunk until the file has at least
// fileBytes bytes.
std::vector<uint8>
PaddedPng(int width, int height, size_t fileBytes)
{
	std::vector<uint8> bytes = Encoded(width, height, "PNG");
	if (bytes.size() < fileBytes)
		bytes.resize(fileBytes, 0);
	return bytes;
}

struct IconCase {
	const char* name;
	std::vector<uint8> bytes;
	bool loads;
};

class BitmapLoaderTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fFolder = std::filesystem::temp_directory_path()
			/ ("quillfen-bitmaps-" + std::to_string(getpid()));
		std::filesystem::create_directories(fFolder);
	}

	void TearDown() override { std::filesystem::remove_all(fFolder); }

	std::string Write(const std::string& name, const std::vector<uint8>& bytes)
	{
		std::filesystem::path path = fFolder / name;
		std::ofstream(path, std::ios::binary).write(
			reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
		return path.string();
	}

	static bool Size(BBitmap* bitmap, int width, int height)
	{
		std::unique_ptr<BBitmap> owned(bitmap);
		return owned != nullptr && owned->Bounds().IntegerWidth() + 1 == width
			&& owned->Bounds().IntegerHeight() + 1 == height;
	}

	std::filesystem::path fFolder;
};

// A file offered as a user icon is read only when it starts as a small PNG picture.
TEST_F(BitmapLoaderTest, IconFilesAreSmallPngPicturesOnly)
{
	std::vector<uint8> png = Encoded(16, 16, "PNG");
	std::vector<uint8> cut(png.begin(), png.begin() + 20);
	const IconCase cases[] = {
		{"icon", png, true},
		{"widest", Encoded(128, 20, "PNG"), true},
		{"tallest", Encoded(20, 128, "PNG"), true},
		{"too wide", Encoded(129, 16, "PNG"), false},
		{"too tall", Encoded(16, 129, "PNG"), false},
		{"file too large", PaddedPng(16, 16, 64 * 1024 + 1), false},
		{"another format", Encoded(16, 16, "BMP"), false},
		{"cut in its header", cut, false},
		{"empty", {}, false},
	};
	for (const IconCase& icon : cases) {
		std::string path = Write("icon.png", icon.bytes);
		std::unique_ptr<BBitmap> bitmap(BitmapLoader::IconFile(path.c_str()));
		EXPECT_EQ(icon.loads, bitmap != nullptr) << icon.name;
	}
	EXPECT_EQ(nullptr, BitmapLoader::IconFile((fFolder / "missing.png").c_str()));
}

// A banner decodes from its bytes in any format the kit reads, up to 2048 by 400.
TEST_F(BitmapLoaderTest, BannersUpToTheirLimitsDecode)
{
	struct BannerCase {
		int width;
		int height;
		const char* format;
		bool loads;
	} cases[] = {
		{468, 60, "PNG", true},
		{468, 60, "JPEG", true},
		{2048, 400, "PNG", true},
		{2049, 60, "PNG", false},
		{468, 401, "PNG", false},
	};
	for (const BannerCase& banner : cases) {
		std::vector<uint8> bytes = Encoded(banner.width, banner.height, banner.format);
		BBitmap* bitmap = BitmapLoader::Banner(bytes.data(), bytes.size());
		if (banner.loads)
			EXPECT_TRUE(Size(bitmap, banner.width, banner.height)) << banner.width;
		else
			EXPECT_EQ(nullptr, bitmap) << banner.width << " x " << banner.height;
	}
	std::vector<uint8> garbage(2000, 0x42);
	EXPECT_EQ(nullptr, BitmapLoader::Banner(garbage.data(), garbage.size()));
	EXPECT_EQ(nullptr, BitmapLoader::Banner(nullptr, 0));
}

// Asset pictures, user icons and the logo are found by name in their folder; without a
// folder there is nothing to load.
TEST_F(BitmapLoaderTest, FolderPicturesAreFoundByName)
{
	Write("401.png", Encoded(16, 16, "PNG"));
	Write("137.png", Encoded(16, 14, "PNG"));
	Write("logo.png", Encoded(64, 48, "PNG"));
	const char* folder = fFolder.c_str();

	EXPECT_TRUE(Size(BitmapLoader::Asset(folder, "401.png"), 16, 16));
	EXPECT_TRUE(Size(BitmapLoader::UserIcon(folder, 137), 16, 14));
	EXPECT_TRUE(Size(BitmapLoader::Logo(folder), 64, 48));
	EXPECT_EQ(nullptr, BitmapLoader::UserIcon(folder, 138));
	for (const char* none : {"", static_cast<const char*>(nullptr)}) {
		EXPECT_EQ(nullptr, BitmapLoader::Asset(none, "401.png"));
		EXPECT_EQ(nullptr, BitmapLoader::Logo(none));
	}
}

} // namespace
