#!/usr/bin/python3
"""Draws the demo server's sample pictures and packs its sample archive (our own work).

Run from the repository root with Debian's python3-pil installed:
    /usr/bin/python3 tools/demo-files/make-demo-files.py
It overwrites lighthouse.png, harbour.jpg and "Old tools.zip" in this folder.
"""
import os
import zipfile

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))


def lighthouse():
	"""A red and white lighthouse on a rock at dusk, 320x240."""
	img = Image.new("RGB", (320, 240))
	d = ImageDraw.Draw(img)
	for y in range(160):
		t = y / 160.0
		d.line([(0, y), (320, y)], fill=(int(40 + 200 * t), int(60 + 110 * t), int(140 + 40 * t)))
	for y in range(160, 240):
		t = (y - 160) / 80.0
		d.line([(0, y), (320, y)], fill=(int(30 + 20 * t), int(70 + 30 * t), int(120 + 30 * t)))
	d.polygon([(150, 240), (180, 175), (250, 170), (290, 240)], fill=(70, 62, 58))
	d.polygon([(200, 175), (206, 70), (230, 70), (236, 175)], fill=(240, 240, 235))
	for top in (85, 115, 145):
		d.polygon([(205, top + 15), (206, top), (230, top), (231, top + 15)], fill=(200, 40, 40))
	d.rectangle([(202, 58), (234, 70)], fill=(50, 50, 60))
	d.rectangle([(208, 44), (228, 58)], fill=(255, 230, 120))
	d.polygon([(204, 44), (218, 30), (232, 44)], fill=(200, 40, 40))
	d.polygon([(228, 48), (320, 20), (320, 80)], fill=(255, 240, 170))
	d.ellipse([(40, 30), (70, 60)], fill=(250, 250, 230))
	return img


def harbour():
	"""Boats in a harbour under a blue sky, 480x320."""
	img = Image.new("RGB", (480, 320), (130, 180, 230))
	d = ImageDraw.Draw(img)
	d.rectangle([(0, 200), (480, 320)], fill=(40, 90, 150))
	for y in range(205, 320, 12):
		for x in range(0, 480, 40):
			d.arc([(x, y), (x + 30, y + 8)], 200, 340, fill=(90, 140, 200))
	d.rectangle([(0, 170), (140, 205)], fill=(120, 100, 80))
	for x in (10, 50, 90):
		d.rectangle([(x, 130), (x + 30, 170)], fill=(220, 200, 170), outline=(90, 70, 60))
		d.polygon([(x - 4, 130), (x + 15, 112), (x + 34, 130)], fill=(170, 60, 50))
	for x, colour in ((180, (230, 80, 60)), (280, (250, 250, 250)), (380, (240, 200, 60))):
		d.polygon([(x, 200), (x + 70, 200), (x + 58, 220), (x + 12, 220)], fill=colour,
			outline=(40, 40, 40))
		d.line([(x + 35, 200), (x + 35, 130)], fill=(60, 50, 40), width=3)
		d.polygon([(x + 37, 135), (x + 37, 195), (x + 75, 195)], fill=(250, 245, 235))
	d.ellipse([(400, 25), (450, 75)], fill=(255, 230, 90))
	return img


def archive():
	"""A small archive of old tool notes."""
	path = os.path.join(HERE, "Old tools.zip")
	with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
		z.writestr(zipfile.ZipInfo("Old tools/ReadMe.txt", (1996, 5, 1, 12, 0, 0)),
			"Notes on the old tools, kept for the curious.\n")
		z.writestr(zipfile.ZipInfo("Old tools/Hammer.txt", (1996, 5, 1, 12, 0, 0)),
			"A good hammer lasts a lifetime.\n" * 20)


def main():
	lighthouse().save(os.path.join(HERE, "lighthouse.png"), optimize=True)
	harbour().save(os.path.join(HERE, "harbour.jpg"), quality=85)
	archive()


if __name__ == "__main__":
	main()
