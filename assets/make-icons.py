#!/usr/bin/python3
"""Draws Quillfen's user icons (128.png ... 175.png) and the About-box logo (../logo.png),
and copies the toolbar, file-row and button icons from the installed Tango icon theme.

Developer tool, not part of the build. Needs python3-pil and tango-icon-theme:
    apt-get install python3-pil tango-icon-theme
    /usr/bin/python3 assets/make-icons.py          (run from the repository root)

User icons are 16x16 pixel art: each is a grid of palette letters, one string per row.
A grid of 8-character rows is the left half of a symmetric picture and is mirrored.
"""
import math
import os
import shutil

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TANGO = "/usr/share/icons/Tango/16x16"

PALETTE = {
	".": (0, 0, 0, 0),
	"k": (40, 32, 32, 255),      # outline
	"K": (10, 10, 14, 255),      # black
	"w": (255, 255, 255, 255),
	"q": (250, 238, 205, 255),   # cream
	"e": (205, 208, 214, 255),   # light grey
	"E": (140, 144, 154, 255),   # mid grey
	"d": (74, 78, 90, 255),      # dark grey
	"y": (255, 214, 56, 255),    # yellow
	"Y": (226, 162, 24, 255),    # dark yellow
	"z": (255, 244, 160, 255),   # pale yellow
	"o": (246, 142, 42, 255),    # orange
	"O": (196, 96, 18, 255),     # dark orange
	"r": (222, 48, 48, 255),     # red
	"R": (146, 20, 32, 255),     # dark red
	"p": (250, 168, 190, 255),   # pink
	"P": (222, 110, 146, 255),   # dark pink
	"g": (84, 184, 72, 255),     # green
	"G": (34, 114, 44, 255),     # dark green
	"b": (70, 132, 222, 255),    # blue
	"B": (30, 60, 146, 255),     # dark blue
	"c": (160, 214, 250, 255),   # light blue
	"n": (156, 98, 52, 255),     # brown
	"N": (96, 56, 28, 255),      # dark brown
	"t": (236, 204, 152, 255),   # tan
	"s": (252, 208, 166, 255),   # skin
	"S": (222, 160, 120, 255),   # skin shade
	"v": (156, 92, 208, 255),    # purple
	"V": (92, 50, 146, 255),     # dark purple
}

FACE = [
	"........",
	".....kkk",
	"...kkyyy",
	"..kyyyyy",
	".kyyyyyy",
	".kyyyyyy",
	"kyyyyyyy",
	"kyyyyyyy",
	"kyyyyyyy",
	"kyyyyyyy",
	".kyyyyyy",
	".kyyyyyy",
	"..kyyyyy",
	"...kkyyy",
	".....kkk",
	"........",
]


def face(changes):
	"""The round yellow face, with some half-rows replaced: {row: 8-char left half}."""
	return [changes.get(i, row) for i, row in enumerate(FACE)]


# id: (name, rows, patches); patches are (x, y, letter) applied after mirroring.
ICONS = {
	128: ("smiley", face({
		6: "kyyyykyy", 7: "kyyyykyy",
		9: "kyykyyyy", 10: ".kyykyyy", 11: ".kyyykkk"}),
		[(4, 3, "w")]),
	129: ("wink", [
		"................",
		".....kkkkkk.....",
		"...kkyyyyyykk...",
		"..kyyyyyyyyyyk..",
		".kyyyyyyyyyyyyk.",
		".kyyyyyyyyyyyyk.",
		"kyyyykyyyyyyyyyk",
		"kyyyykyyykkkyyyk",
		"kyyyyyyyyyyyyyyk",
		"kyyyyyyyyyyyyyyk",
		".kyykkkkkkkkyyk.",
		".kyyyykrrkyyyyk.",
		"..kyyyyrryyyyk..",
		"...kkyyyyyykk...",
		".....kkkkkk.....",
		"................"], []),
	130: ("sunglasses", [
		"................",
		".....kkkkkk.....",
		"...kkyyyyyykk...",
		"..kyyyyyyyyyyk..",
		".kyyyyyyyyyyyyk.",
		".kKKKKKKKKKKKKk.",
		"kyKKwKKKKKwKKKyk",
		"kyyKKKKyyKKKKyyk",
		"kyyyKKyyyyKKyyyk",
		"kyyyyyyyyyyyyyyk",
		".kyyyyyyyyykyyk.",
		".kyyykkkkkkyyyk.",
		"..kyyyyyyyyyyk..",
		"...kkyyyyyykk...",
		".....kkkkkk.....",
		"................"], []),
	131: ("surprised", face({
		4: ".kyykkyy", 6: "kyyyykky", 7: "kyyyykky",
		9: "kyyyyyyk", 10: ".kyyyykR", 11: ".kyyyykR", 12: "..kyyyyk"}), []),
	132: ("girl", [
		"................",
		".....kkkkkk.....",
		"....kooooook....",
		"...koooooooook..",
		"kk.kossssssok.kk",
		"kokksskssksskkok",
		"kooksssssssskook",
		"kookspsRRspskook",
		".kk.kssssssk.kk.",
		".....kkkkkk.....",
		"....kkggggkk....",
		"..kkggggggggkk..",
		".kggggwggwggggk.",
		".kggggggggggggk.",
		".kggggggggggggk.",
		".kkkkkkkkkkkkkk."], []),
	133: ("wizard", [
		".......kk.......",
		"......kvvk......",
		"......kvvk......",
		".....kvvyvk.....",
		".....kvyyyk.....",
		"....kvvvyvvk....",
		".kkkkkkkkkkkkkk.",
		"..kVVVVVVVVVVk..",
		"...kssKssKssk...",
		"...kssssssssk...",
		"...kswwwwwwsk...",
		"...kwwwwwwwwk...",
		"....kwwwwwwk....",
		".....kwwwwk.....",
		"......kwwk......",
		".......kk......."], []),
	134: ("robot", [
		"......kkkk......",
		"......krrk......",
		".......kk.......",
		"..kkkkkkkkkkkk..",
		"..keeeeeeeeeek..",
		"..keKKKeeKKKek..",
		"kkkeKcKeeKcKekkk",
		"kEkeKKKeeKKKekEk",
		"kkkeeeeeeeeeekkk",
		"..keKwKwKwKwek..",
		"..keeeeeeeeeek..",
		"..kkkkkkkkkkkk..",
		"....kEEEEEEk....",
		"..kEEEEEEEEEEk..",
		"..kEErEEEEgEEk..",
		"..kkkkkkkkkkkk.."], []),
	135: ("alien", [
		"....k......k....",
		".....k....k.....",
		"....kkkkkkkk....",
		"...kggggggggk...",
		"..kggggggggggk..",
		".kggggggggggggk.",
		".kgKKggggggKKgk.",
		".kKKKKggggKKKKk.",
		".kKwKKggggKKwKk.",
		"..kKKKggggKKKk..",
		"..kggggggggggk..",
		"...kgggkkgggk...",
		"....kggggggk....",
		".....kggggk.....",
		"......kkkk......",
		"................"], []),
	136: ("ghost", [
		"................",
		".....kkkkkk.....",
		"...kkwwwwwwkk...",
		"..kwwwwwwwwwwk..",
		"..kwwwwwwwwwwk..",
		".kwwwKKwwKKwwwk.",
		".kwwwKKwwKKwwwk.",
		".kwpwwwwwwwwpwk.",
		".kwwwwwkkwwwwwk.",
		".kwwwwwkkwwwwwk.",
		".kwwwwwwwwwwwwk.",
		".kwwwwwwwwwwwwk.",
		".kwwwwwwwwwwwwk.",
		".kwwwkwwwwkwwwk.",
		".kwwk.kwwk.kwwk.",
		"..kk...kk...kk.."], []),
	137: ("person", [
		"................",
		".....kkkkkk.....",
		"....knnnnnnk....",
		"...knnnnnnnnk...",
		"...knssssssnk...",
		"...kssKssKssk...",
		"...kssssssssk...",
		"...ksssRRsssk...",
		"....kssssssk....",
		".....kkkkkk.....",
		"...kkbbbbbbkk...",
		"..kbbbbwwbbbbk..",
		".kbbbbbwwbbbbbk.",
		".kbbbbbbbbbbbbk.",
		".kbbbbbbbbbbbbk.",
		".kkkkkkkkkkkkkk."], []),
	138: ("cat", [
		"........",
		".k......",
		".kk.....",
		".kok....",
		".kopkkkk",
		".koooOoO",
		".koooooo",
		".koooKoo",
		".koooKoo",
		".kooooop",
		"kkoooook",
		".kooooko",
		"kkoooooo",
		"..kkoooo",
		"....kkkk",
		"........"], []),
	139: ("dog", [
		"........",
		"....kkkk",
		"..kkkttt",
		".knnkttt",
		"knnnkttt",
		"knnnktKt",
		"knnnkttt",
		"knnktttt",
		"knnktttK",
		".kkktttk",
		"...kttkt",
		"...ktttt",
		"....kttt",
		".....kkk",
		"........",
		"........"], []),
	140: ("bear", [
		"........",
		".kkk....",
		"knNnkkkk",
		"knNnnnnn",
		".knnnnnn",
		".knnnnnn",
		".knnnKnn",
		".knnnnnn",
		".knnnttt",
		".knnttKK",
		".knntttk",
		".knnntkt",
		"..knnnnn",
		"...kknnn",
		".....kkk",
		"........"], []),
	141: ("frog", [
		"........",
		"........",
		"..kkkk..",
		".kwwwwk.",
		".kwKKwkk",
		".kwKKwgg",
		"kgkwwkgg",
		"kggkkggg",
		"kggggggg",
		"kgpggggg",
		"kgkggggg",
		"kggkkkkk",
		".kgggggg",
		"..kkkkkk",
		"........",
		"........"], []),
	142: ("fox", [
		"........",
		"k.......",
		"kk......",
		"kOk.....",
		"kOok....",
		"kooookkk",
		"kooooooo",
		"kooooooo",
		".koooKoo",
		".kwooooo",
		"..kwwooo",
		"...kwwww",
		"....kwwK",
		".....kkk",
		"........",
		"........"], []),
	143: ("rabbit", [
		"..kkk...",
		".kwpwk..",
		".kwpwk..",
		".kwpwk..",
		".kwpwk..",
		"..kwwkkk",
		".kwwwwww",
		"kwwwwwww",
		"kwwwwKww",
		"kwpwwwww",
		"kwwwwwwp",
		".kwwwwwk",
		".kwwwwkw",
		"..kkwwww",
		"....kkkk",
		"........"], []),
	144: ("pig", [
		"........",
		".kk.....",
		".kPk....",
		".kPPkkkk",
		".kpppppp",
		"kppppppp",
		"kppppKpp",
		"kppppppp",
		"kppkkkkk",
		"kppkPKPP",
		"kppkPPPP",
		"kppkkkkk",
		".kpppppp",
		"..kkpppp",
		"....kkkk",
		"........"], []),
	145: ("panda", [
		"........",
		".KKK....",
		"KKKKkkkk",
		"KKKwwwww",
		".kwwwwww",
		".kwKKKww",
		"kwKKwKww",
		"kwKKKKww",
		"kwwKKwww",
		"kwwwwwwK",
		".kwwwwwk",
		".kwwwwkw",
		"..kwwwww",
		"...kkwww",
		".....kkk",
		"........"], []),
	146: ("owl", [
		"........",
		"k.......",
		"knk.....",
		"knnkkkkk",
		"knnnnnnn",
		"knwwwwnn",
		"kwwyywwn",
		"kwyKKywn",
		"kwyKKywo",
		"knwyywno",
		"knnwwnnn",
		"knnttttt",
		".kntNtNt",
		"..kntttt",
		"...kkkkk",
		"...oo..o"], []),
	147: ("penguin", [
		"........",
		".....KKK",
		"...KKKKK",
		"..KKKKKK",
		"..KKwwww",
		"..KwwKww",
		"..Kwwwoo",
		".KKwwwww",
		"KKKwwwww",
		"KKKwwwww",
		"KKKwwwww",
		".KKwwwww",
		"..KKwwww",
		"...KKKKK",
		"..oooo..",
		"........"], []),
	148: ("fish", [
		"................",
		"................",
		"...........c....",
		"............c...",
		"kk.....kkkkk....",
		"kok..kkoooookk..",
		"kook.kooooooook.",
		"koookoooooowKook",
		"kooooooooooooook",
		"koookooOoOoooYk.",
		"kook.koooooooYk.",
		"kok..kkoooookk..",
		"kk.....kkkkk....",
		"................",
		"................",
		"................"], []),
	149: ("mouse", [
		"........",
		".kkkk...",
		"kEpppk..",
		"kEpppkkk",
		"kEEpEkee",
		".kkkkeee",
		"...keeee",
		"..keeKee",
		"..keeeee",
		"kk.keeee",
		"..kkeeee",
		"....keee",
		".....keK",
		"......kk",
		"........",
		"........"], []),
	150: ("ladybug", [
		"........",
		"...k....",
		"....k...",
		".....KKK",
		"....KwKK",
		"..kkrrrK",
		".krrrrrK",
		".krKKrrK",
		"krrKKrrK",
		"krrrrrrK",
		"krrrrKrK",
		"krKrKKrK",
		".krrrrrK",
		"..kkrrrK",
		"....kkkk",
		"........"], []),
	151: ("heart", [
		"................",
		"................",
		"..kkkk....kkkk..",
		".krrrrk..krrrrk.",
		"krrwrrrkkrrrrrrk",
		"krwrrrrrrrrrrrrk",
		"krrrrrrrrrrrrrrk",
		"krrrrrrrrrrrrrRk",
		".krrrrrrrrrrrRk.",
		"..krrrrrrrrrRk..",
		"...krrrrrrrRk...",
		"....krrrrrRk....",
		".....krrrRk.....",
		"......krRk......",
		".......kk.......",
		"................"], []),
	152: ("star", [
		"........",
		".......k",
		"......ky",
		"......ky",
		".....kyy",
		"kkkkkkyy",
		"kyyyyyyy",
		".kyyyyyy",
		"..kyyyyy",
		"...kyyyy",
		"...kyyyy",
		"..kyyyyy",
		"..kyyykk",
		".kyykk..",
		".kkk....",
		"........"], []),
	153: ("sun", [
		".......o",
		".o.....o",
		"..o.....",
		".....OOO",
		"....Oyyy",
		"...Oyyyy",
		"...Oyyyy",
		"oo.Oyyyy",
		"...Oyyyy",
		"...Oyyyy",
		"...Oyyyy",
		"....Oyyy",
		".....OOO",
		"..o.....",
		".o.....o",
		".......o"], [(5, 5, "w"), (6, 4, "w")]),
	154: ("moon", [
		"................",
		".....kkkk.......",
		"...kkzzzk....y..",
		"..kzzzzk........",
		".kzzzzk.........",
		".kzzzk.......y..",
		"kzzzzk..........",
		"kzzzzk..........",
		"kzzzzk.....y....",
		"kzzzzzk.........",
		".kzzzzzk.....kk.",
		".kzzzzzzkkkkkzk.",
		"..kzzzzzzzzzzk..",
		"...kkzzzzzzkk...",
		".....kkkkkk.....",
		"................"], []),
	155: ("rain cloud", [
		"................",
		"................",
		"......kkkk......",
		".....kwwwwk.....",
		"..kkkwwwwwwk....",
		".kwwwwwwwwwwkk..",
		".kwwwwwwwwwwwwk.",
		"kwwwwwwwwwwwwwwk",
		"kwwwwwwwwwwwwwwk",
		"kwwwwwwwwwwwwwwk",
		".kcccccccccccck.",
		"..kkkkkkkkkkkk..",
		"................",
		"...b....b....b..",
		"..b....b....b...",
		"................"], []),
	156: ("lightning", [
		".........kkkkk..",
		"........kyyyyk..",
		".......kyyyyk...",
		"......kyyyyk....",
		".....kyyyyk.....",
		"....kyyyyykkkk..",
		"...kyyyyyyyyyk..",
		"...kkkkkyyyyk...",
		".......kyyyk....",
		"......kyyyk.....",
		"......kyyk......",
		".....kyyk.......",
		".....kyk........",
		"....kyk.........",
		"....kk..........",
		"................"], []),
	157: ("tulip", [
		"................",
		"...kk..kk..kk...",
		"...krkkrrkkrk...",
		"...krrrrrrrrk...",
		"...krrrrrrrrk...",
		"...krrRrrRrrk...",
		"....krrRRrrk....",
		".....kkkkkk.....",
		".......GG.......",
		"...kk..GG..kk...",
		"..kggk.GG.kggk..",
		"..kgggkGGkgggk..",
		"...kggkGGkggk...",
		"....kkkGGkkk....",
		".......GG.......",
		"................"], [(5, 3, "p"), (5, 4, "p")]),
	158: ("tree", [
		"........",
		".....kkk",
		"...kkggg",
		"..kggggg",
		".kgggGgg",
		".kgggggg",
		"kgGggggg",
		"kgggggGg",
		"kggggggg",
		".kgGgggg",
		"..kggggg",
		"...kkkkn",
		"......kn",
		"......kn",
		".....kkk",
		"........"], []),
	159: ("apple", [
		"........",
		"........",
		"........",
		"..kkkkk.",
		".krrrrrk",
		"krwrrrrr",
		"krwrrrrr",
		"krrrrrrr",
		"krrrrrrr",
		"krrrrrrr",
		"krrrrrrr",
		".krrrrrr",
		".krrrrrr",
		"..kkrrrk",
		"....kkk.",
		"........"],
		[(7, 3, "N"), (8, 2, "N"), (8, 1, "N"), (9, 1, "g"), (10, 1, "g"), (10, 0, "g"),
		 (11, 0, "g"), (9, 2, "g"), (13, 5, "r"), (13, 6, "r"), (13, 11, "R"), (12, 12, "R"),
		 (14, 9, "R"), (14, 10, "R")]),
	160: ("cherries", [
		"................",
		".........Gggg...",
		"........GGggg...",
		".......G..G.....",
		"......G...G.....",
		".....G.....G....",
		"..kkkG.....G....",
		".krrrrk..kkGkk..",
		"krwrrrrkkrwrrrk.",
		"krwrrrrkkrwrrrrk",
		"krrrrrrkkrrrrrrk",
		"krrrrrrkkrrrrrrk",
		".krrrrk.krrrrrrk",
		"..kkkk...krrrrk.",
		"..........kkkk..",
		"................"], []),
	161: ("mushroom", [
		"........",
		".....kkk",
		"...kkrrr",
		"..krrwwr",
		".krrrwwr",
		".kwwrrrr",
		"kwwwrrrr",
		"krwrrrrw",
		"krrrrrww",
		"kkkkkkkk",
		"...ktttt",
		"...kttKt",
		"...ktttt",
		"...ktttt",
		"....kkkk",
		"........"], []),
	162: ("mug", [
		"................",
		"....e..e..e.....",
		".....e..e..e....",
		"....e..e..e.....",
		"................",
		"..kkkkkkkkkk....",
		"..kNNNNNNNNk....",
		"..krrrrrrrrkkk..",
		"..krwrrrrrrk.k..",
		"..krwrrrrrrk.k..",
		"..krrrrrrrrkkk..",
		"...krrrrrrk.....",
		"....kkkkkk......",
		".keeeeeeeeeeek..",
		"..kkkkkkkkkkk...",
		"................"], []),
	163: ("notes", [
		"................",
		"................",
		"......vvvvvvvv..",
		"......vvvvvvvv..",
		"......v......v..",
		"......v......v..",
		"......v......v..",
		"......v......v..",
		"......v......v..",
		"......v......v..",
		"...vvvv...vvvv..",
		"..vvvvv..vvvvv..",
		"..vvvv...vvvv...",
		"................",
		"................",
		"................"], [(3, 11, "V"), (10, 11, "V")]),
	164: ("key", [
		"................",
		"................",
		"................",
		"................",
		"..kkkk..........",
		".kyyyyk.........",
		"kyykkyykkkkkkkk.",
		"kyk..kyyyyyyyyyk",
		"kyykkyykkkyykyyk",
		".kyyyyk..kyykyyk",
		"..kkkk...kkkkkkk",
		"................",
		"................",
		"................",
		"................",
		"................"], [(2, 5, "w")]),
	165: ("rocket", [
		".......k",
		"......kr",
		".....krr",
		".....kww",
		"....kwww",
		"....kwkk",
		"....kwkc",
		"....kwkc",
		"....kwkk",
		"...kkwww",
		"..krkwww",
		".krrkwww",
		".krkkkkk",
		"....ooyy",
		".....ooy",
		".......o"], [(7, 6, "w")]),
	166: ("computer", [
		"................",
		".kkkkkkkkkkkkkk.",
		".keeeeeeeeeeeek.",
		".kekkkkkkkkkkek.",
		".kekbbbbbbbbkek.",
		".kekbwbbbbbbkek.",
		".kekbbwbbbbbkek.",
		".kekbwbwwbbbkek.",
		".kekbbbbbbbbkek.",
		".kekkkkkkkkkkek.",
		".keeeeeeeeegeek.",
		".kkkkkkkkkkkkkk.",
		"......kEEk......",
		"....kkEEEEkk....",
		"...kkkkkkkkkk...",
		"................"], []),
	167: ("floppy", [
		"................",
		".kkkkkkkkkkkkkk.",
		".kbbkeeeeeekbbk.",
		".kbbkeeKKeekbbk.",
		".kbbkeeKKeekbbk.",
		".kbbkkkkkkkkbbk.",
		".kbbbbbbbbbbbbk.",
		".kbkkkkkkkkkkbk.",
		".kbkwwwwwwwwkbk.",
		".kbkwBBBBBBwkbk.",
		".kbkwwwwwwwwkbk.",
		".kbkwBBBBwwwkbk.",
		".kbkwwwwwwwwkbk.",
		".kbkwwwwwwwwkbk.",
		".kkkkkkkkkkkkkk.",
		"................"], []),
	168: ("camera", [
		"................",
		"................",
		"..kkkk..........",
		"..kddk..........",
		".kkkkkkkkkkkkkk.",
		".kdddddddddddrk.",
		".kdddkkkkkkdddk.",
		".kddkeBBBBekddk.",
		".kddkBBcBBBkddk.",
		".kddkBBBBBBkddk.",
		".kddkeBBBBekddk.",
		".kdddkkkkkkdddk.",
		".kddddddddddddk.",
		".kkkkkkkkkkkkkk.",
		"................",
		"................"], []),
	169: ("light bulb", [
		"........",
		".....kkk",
		".o..kzzz",
		"...kzzzz",
		"..kzzzzz",
		"..kzzzzz",
		"o.kzzzzz",
		"..kzzzzz",
		"...kzzzo",
		"....kzzz",
		"....kEEE",
		"....kddd",
		"....kEEE",
		".....kkk",
		"........",
		"........"], [(5, 3, "w"), (5, 4, "w"), (10, 3, "z"), (10, 4, "z")]),
	170: ("crown", [
		"........",
		"........",
		"........",
		"........",
		".k.....k",
		"kyk...ky",
		"kyyk.kyy",
		"kyyykyyy",
		"kyyyyyyy",
		"kYYYYYYY",
		"kkkkkkkk",
		"kyryyyby",
		"kkkkkkkk",
		"........",
		"........",
		"........"], []),
	171: ("gem", [
		"........",
		"........",
		"........",
		"...kkkkk",
		"..kcwccc",
		".kcccbbb",
		"kkkkkkkk",
		".kbbbccc",
		"..kbbbcc",
		"...kbbbc",
		"....kbbc",
		".....kbb",
		"......kb",
		".......k",
		"........",
		"........"], [(8, 4, "b"), (9, 4, "b"), (10, 4, "b")]),
	172: ("beach ball", [
		"................",
		".....kkkkkk.....",
		"...kkrrwwyykk...",
		"..krrrrwwyyyyk..",
		".krrrrrwwyyyyyk.",
		".krrrrwwwwyyyyk.",
		"kbrrrwwwwwwyyygk",
		"kbbbwwwwwwwwgggk",
		"kbbbwwwwwwwwgggk",
		"kbbbbwwwwwwggggk",
		".kbbbbwwwwggggk.",
		".kbbbbbwwgggggk.",
		"..kbbbbwwggggk..",
		"...kkbbwwggkk...",
		".....kkkkkk.....",
		"................"], [(4, 3, "w"), (3, 4, "w")]),
	173: ("letter", [
		"................",
		"................",
		"................",
		".kkkkkkkkkkkkkk.",
		".kkqqqqqqqqqqkk.",
		".kqkqqqqqqqqkqk.",
		".kqqkqqqqqqkqqk.",
		".kqqqkqqqqkqqqk.",
		".kqqqqkrrkqqqqk.",
		".kqqqqqrrqqqqqk.",
		".kqqqqqqqqqqqqk.",
		".kqqqqqqqqqqqqk.",
		".kkkkkkkkkkkkkk.",
		"................",
		"................",
		"................"], []),
	174: ("anchor", [
		"......KK",
		".....K..",
		"......KK",
		"...KKKKK",
		".......K",
		".......K",
		".......K",
		".......K",
		".......K",
		"K......K",
		"KK.....K",
		".K.....K",
		".KK....K",
		"..KKK..K",
		"....KKKK",
		"......KK"], []),
	175: ("quill", [
		"............kkk.",
		"..........kkvvk.",
		".........kvvvvk.",
		"........kvvvvVk.",
		".......kvvvvVk..",
		"......kvvvvVk...",
		".....kvvvvVk....",
		".....kvvvVk.....",
		"....kvvvVk......",
		"....kvvVk.......",
		"...kvvVk........",
		"...kvVk.........",
		"..kKkk..........",
		".kKk............",
		".kk.............",
		"B..............."], []),
}


def rows_of(grid):
	rows = [r if len(r) == 16 else r + r[::-1] for r in grid]
	return rows


def draw_icon(icon_id, name, grid, patches):
	rows = rows_of(grid)
	assert len(rows) == 16, (icon_id, name, len(rows))
	img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
	px = img.load()
	for y, row in enumerate(rows):
		assert len(row) == 16, (icon_id, name, y, row)
		for x, ch in enumerate(row):
			px[x, y] = PALETTE[ch]
	for x, y, ch in patches:
		px[x, y] = PALETTE[ch]
	return img


def bezier(points, steps=48):
	"""Samples a cubic Bezier curve given as four (x, y) points."""
	(x0, y0), (x1, y1), (x2, y2), (x3, y3) = points
	out = []
	for i in range(steps + 1):
		t = i / steps
		a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
		out.append((a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3))
	return out


def draw_logo(size=64):
	"""A purple quill dipped in an ink pot, drawn 8x and reduced for smooth edges."""
	s = 8
	w = size * s
	img = Image.new("RGBA", (w, w), (0, 0, 0, 0))
	d = ImageDraw.Draw(img)
	u = w / 64.0

	def p(x, y):
		return (x * u, y * u)

	# ink pot
	outline = (36, 30, 46, 255)
	d.rounded_rectangle([p(6, 40), p(34, 62)], radius=5 * u, fill=(40, 52, 110, 255),
		outline=outline, width=int(1.6 * u))
	d.rectangle([p(12, 35), p(28, 41)], fill=(60, 74, 140, 255), outline=outline,
		width=int(1.6 * u))
	d.rounded_rectangle([p(9, 44), p(15, 58)], radius=2 * u, fill=(96, 120, 200, 255))
	# feather vane: two curves from the tip of the shaft to the top right
	left = bezier([p(24, 44), p(13, 26), p(32, 5), p(61, 2)])
	right = bezier([p(61, 2), p(61, 24), p(46, 40), p(26, 46)])
	d.polygon(left + right, fill=(150, 96, 214, 255), outline=outline)
	# lighter inner half of the vane
	inner = bezier([p(25, 44), p(30, 30), p(42, 14), p(61, 2)])
	d.polygon(inner + right, fill=(186, 140, 236, 255))
	d.line(left + right, fill=outline, width=int(1.6 * u), joint="curve")
	# barbs cut into the vane edges
	for t in (0.35, 0.5, 0.65):
		i = int(t * (len(left) - 1))
		x, y = left[i]
		d.line([(x, y), (x + 5 * u, y + 1.2 * u)], fill=outline, width=int(1.2 * u))
	for t in (0.3, 0.5):
		i = int(t * (len(right) - 1))
		x, y = right[i]
		d.line([(x, y), (x - 4 * u, y - 2.5 * u)], fill=outline, width=int(1.2 * u))
	# shaft from the tip to the nib, into the pot
	d.line([p(60, 3), p(20, 47)], fill=(250, 246, 236, 255), width=int(1.8 * u))
	d.line([p(24, 42), p(17, 50)], fill=outline, width=int(2.6 * u))
	img = img.resize((size, size), Image.LANCZOS)
	return img


TANGO_ICONS = [
	("2000.png", "status/network-idle.png", "connect"),
	("412.png", "status/network-offline.png", "disconnect"),
	("238.png", "apps/internet-group-chat.png", "chat"),
	("242.png", "apps/system-users.png", "users"),
	("235.png", "places/folder-remote.png", "files"),
	("431.png", "apps/internet-web-browser.png", "tracker"),
	("419.png", "categories/preferences-system.png", "options"),
	("401.png", "places/folder.png", "folder row"),
	("403.png", "mimetypes/package-x-generic.png", "archive row"),
	("406.png", "mimetypes/image-x-generic.png", "image row"),
	("407.png", "mimetypes/text-x-generic.png", "text file row"),
	("210.png", "actions/go-down.png", "download button"),
	("211.png", "actions/go-up.png", "upload button"),
	("414.png", "apps/internet-news-reader.png", "news"),
]


DESKTOP_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
	for icon_id, (name, grid, patches) in sorted(ICONS.items()):
		draw_icon(icon_id, name, grid, patches).save(os.path.join(HERE, "%d.png" % icon_id))
	for target, source, _ in TANGO_ICONS:
		shutil.copyfile(os.path.realpath(os.path.join(TANGO, source)), os.path.join(HERE, target))
	draw_logo().save(os.path.join(ROOT, "logo.png"))
	# The desktop's icon for the program, the logo in the icon theme's sizes.
	for size in DESKTOP_ICON_SIZES:
		folder = os.path.join(HERE, "icons", "hicolor", "%dx%d" % (size, size), "apps")
		os.makedirs(folder, exist_ok=True)
		draw_logo(size).save(os.path.join(folder, "quillfen.png"))


if __name__ == "__main__":
	main()
