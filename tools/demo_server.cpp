/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * quillfen-demo-server: a small Hotline server on 127.0.0.1 with a few
 * simulated users who chat now and then, for trying Quillfen by hand.
 *
 *	quillfen-demo-server [--port N] [--like a|b] [--rate BYTES]
 *
 * --like a answers as server A does: the login reply with the user's own id,
 * then 354; 121 refused after a login that named the user, the banner only
 * from an accepted 121; the one gate text for every refusal; one download at
 * a time, the others queued; a resume's data fork header giving the whole
 * size. --like b answers as server B does: 354 before the login reply, the
 * account's real bits, a text per refusal, a missing folder listed empty.
 * --rate sends downloads and reads uploads at about BYTES a second, so that
 * Stop and Resume can be tried by hand.
 */
#include "HotlineServer.h"
#include "TrackerServer.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>


namespace {

const uint16_t kDefaultDemoPort = 5500;
const uint16_t kDemoTrackerPort = 5498;

const char kAgreement[] =
	"Welcome to Quillfen Demo.\r"
	"\r"
	"This server runs on your own machine. The people here are simulated:\r"
	"they chat now and then, and one of them steps out for a while.\r"
	"\r"
	"Be kind, and enjoy your stay.";

struct DemoUser {
	const char*		nick;
	uint16_t		icon;
	uint16_t		socket;
};

const char* const kLines[] = {
	"Hello everyone!",
	"Anyone tried the new build yet?",
	"The kettle is on, who wants tea?",
	"Nice to see some new faces here.",
	"I just found an old folder of recipes.",
	"Quiet day today.",
	"Does anyone remember the old trackers?",
	"Back from a walk, the weather is lovely.",
	"Good evening, all.",
	"I'm reading a book about lighthouses.",
	"Welcome, newcomer!",
	"Time for another cup of coffee.",
	"Has anyone seen the large sample in Archives? It takes a while.",
	"My download stopped halfway; Resume picked it up again.",
	"The harbour picture is from last summer.",
	"Who left the lighthouse lamp on?",
	"I'm uploading my notes to Uploads.",
	"Is there a tracker with more servers on it?",
	"brb, the cat wants dinner",
	"Has the news board got anything new?",
	"Lemon cake or bread today, what do you think?",
	"That old Mac still runs, believe it or not.",
	"It's raining here again.",
	"Night, everyone!",
	// As an older Mac client writes it, in Mac Roman.
	"Bonjour \x88 tous, le caf\x8E est pr\x90t."
};

// The large sample: big enough that a download at the demo's pace lasts long enough to see
// its progress, stop it and resume it. Made at start, never committed.
const size_t kLargeSampleSize = 24 * 1024 * 1024;
// Downloads and uploads go at about this many bytes a second.
const size_t kDemoPace = 1024 * 1024;

using Clock = std::chrono::steady_clock;


struct DemoOptions {
	uint16_t	port = kDefaultDemoPort;
	char		like = 0;
	size_t		rate = 0;
};


bool
ParseNumber(const char* text, long low, long high, long* value)
{
	char* end = nullptr;
	*value = strtol(text, &end, 10);
	return end != text && *end == '\0' && *value >= low && *value <= high;
}


bool
ParseOptions(int argc, char** argv, DemoOptions* options)
{
	for (int i = 1; i < argc; i++) {
		if (i + 1 >= argc)
			return false;
		const char* value = argv[++i];
		long number = 0;
		if (strcmp(argv[i - 1], "--port") == 0 && ParseNumber(value, 1, 65535, &number))
			options->port = static_cast<uint16_t>(number);
		else if (strcmp(argv[i - 1], "--rate") == 0 && ParseNumber(value, 1, LONG_MAX, &number))
			options->rate = static_cast<size_t>(number);
		else if (strcmp(argv[i - 1], "--like") == 0
			&& (strcmp(value, "a") == 0 || strcmp(value, "b") == 0))
			options->like = value[0];
		else
			return false;
	}
	return true;
}


void
BehaveLikeServerA(HotlineServer& server, TransferListener::Behaviour& transfers)
{
	server.SetLoginOrder(HotlineServer::kReplyAgreementAccess);
	server.SetSendOwnSocket(true);
	server.SetStrictAgreed(true);
	server.SetAdminForm(AccountBook::kFormA);
	server.FileManagement().SetForm(FileManager::kFormA);
	server.News().SetForm(NewsStore::kFormA);
	server.Rooms().SetStyle(ChatRooms::kStyleA);
	transfers.queue = true;
	transfers.macrTrailer = true;
	transfers.resumeWholeHeader = true;
}


void
BehaveLikeServerB(HotlineServer& server)
{
	server.SetLoginOrder(HotlineServer::kAccessReplyAgreement);
	server.SetAdminForm(AccountBook::kFormB);
	server.FileManagement().SetForm(FileManager::kFormB);
	server.News().SetForm(NewsStore::kFormB);
	server.Rooms().SetStyle(ChatRooms::kStyleB);
	server.SetMissingFolderEmpty(true);
}


// Waits up to one second for SIGINT or SIGTERM; true when one came.
bool
StopRequested(const sigset_t& signals)
{
	timespec second {1, 0};
	return sigtimedwait(&signals, nullptr, &second) > 0;
}


Clock::time_point
NextChatTime(std::mt19937& random)
{
	std::uniform_int_distribution<int> seconds(20, 40);
	return Clock::now() + std::chrono::seconds(seconds(random));
}


// The demo server itself, then a few servers that exist only in this listing.
std::vector<TrackerServer::Listing>
DemoListings(uint16_t demoPort)
{
	const struct {
		uint32_t	address;
		uint16_t	port;
		uint16_t	users;
		const char*	name;
		const char*	description;
	} fictional[] = {
		{0xC0000210, 5500, 12, "Lighthouse Keepers", "Tides, lamps and long evenings"},
		{0xC6336407, 5500, 3, "The Recipe Box", "Old family recipes, scanned and shared"},
		{0xCB00712A, 5600, 27, "Retro Mac Archive", "System software, fonts and utilities"},
		{0xC0000233, 5500, 1, "Quiet Corner", "A small place to read and chat"},
		{0xC6336422, 7000, 0, "Caf\xC3\xA9 Babel", "Chat in any language \xE2\x80\x94 all welcome"}
	};
	std::vector<TrackerServer::Listing> listings;
	listings.push_back({0x7F000001, demoPort, 4, "Quillfen Demo",
		"The demo server on this machine"});
	for (const auto& entry : fictional) {
		listings.push_back({entry.address, entry.port, entry.users, entry.name,
			entry.description});
	}
	return listings;
}


bool
ReadDemoFile(const std::string& path, std::string* contents)
{
	std::ifstream in(path, std::ios::binary);
	contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	return !contents->empty();
}


// A few folders and files to browse, download and upload into.
void
AddDemoFiles(FileTree& files)
{
	files.AddFile("", "Welcome.txt", "Welcome to the Quillfen demo server.\n"
		"Double-click a folder to open it, a file to download it.\n");
	files.AddFile("Recipes", "Lemon cake.txt", "Three lemons, butter, sugar, flour, eggs.\n");
	files.AddFile("Recipes", "Bread.txt", "Flour, water, salt, yeast, and patience.\n");
	files.AddFile("Recipes/Old", "Grandma's soup.txt", "Whatever is in the garden.\n");
	// Real files of their kinds, committed beside this program's source; one that cannot be
	// read is left out.
	const struct {
		const char* folder;
		const char* name;
		const char* type;
		const char* creator;
	} samples[] = {
		{"Pictures", "lighthouse.png", "PNGf", "8BIM"},
		{"Pictures", "harbour.jpg", "JPEG", "8BIM"},
		{"Archives", "Old tools.zip", "ZIP ", "ZIP "}
	};
	for (const auto& sample : samples) {
		std::string contents;
		if (ReadDemoFile(std::string(QF_DEMO_FILES) + "/" + sample.name, &contents))
			files.AddFile(sample.folder, sample.name, contents, sample.type, sample.creator);
	}
	std::string large(kLargeSampleSize, '\0');
	std::mt19937 bytes(20270105);
	for (char& byte : large)
		byte = (char)(bytes() & 0xFF);
	files.AddFile("Archives", "Large sample.bin", large, "BINA", "????");
	files.AddFolder("Uploads");
	// A name from an older Mac server, in Mac Roman.
	files.AddFile("Recipes", "Cr\x90pes Suzette.txt",
		"Oranges, sucre, beurre et Grand Marnier.\n");
}


// A board with a few posts, and threaded news: two bundles, three categories, a few threads.
void
AddDemoNews(NewsStore& news)
{
	news.SetBoard("From lamplighter (Jan04 21:40):\n\nThe lighthouse photos are in the Pictures "
		"folder. Enjoy!\n\n__________________________________________\n"
		"From admin (Jan03 09:12):\n\nWelcome to the message board. Be kind, keep it short."
		"\n\n__________________________________________\n");
	news.AddCategory({}, "Announcements");
	news.AddBundle({}, "Kitchen");
	news.AddCategory({"Kitchen"}, "Recipes");
	news.AddCategory({"Kitchen"}, "Questions");
	news.AddBundle({}, "Archive");
	uint32_t welcome = news.AddArticle({"Announcements"}, 0, "Welcome to threaded news",
		"admin", "Bundles hold categories, categories hold threads.\n\nReply to any article.");
	news.AddArticle({"Announcements"}, welcome, "Re: Welcome to threaded news", "lamplighter",
		"Thanks, this is lovely.");
	news.AddArticle({"Announcements"}, 0, "Server moves on Sunday", "admin",
		"Expect an hour without the server on Sunday morning.");
	uint32_t cake = news.AddArticle({"Kitchen", "Recipes"}, 0, "Lemon cake, again", "baker",
		"Three lemons, not two. The file in Recipes is right.");
	uint32_t reply = news.AddArticle({"Kitchen", "Recipes"}, cake, "Re: Lemon cake, again",
		"lamplighter", "Tried it: three is right.");
	news.AddArticle({"Kitchen", "Recipes"}, reply, "Re: Re: Lemon cake, again", "baker",
		"Told you so.");
	news.AddArticle({"Kitchen", "Questions"}, 0, "Sourdough starter?", "gst",
		"Does anyone have some to share?");
}


// The banner picture committed beside this program's source; none when it cannot be read.
std::vector<uint8_t>
DemoBanner()
{
	std::ifstream in(QF_DEMO_BANNER, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
		std::istreambuf_iterator<char>());
}

}	// namespace


int
main(int argc, char** argv)
{
	DemoOptions options;
	if (!ParseOptions(argc, argv, &options)) {
		fprintf(stderr, "usage: %s [--port N] [--like a|b] [--rate BYTES]\n", argv[0]);
		return 2;
	}

	// Blocked before any thread starts, so that only sigtimedwait sees them.
	sigset_t signals;
	sigemptyset(&signals);
	sigaddset(&signals, SIGINT);
	sigaddset(&signals, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &signals, nullptr);

	HotlineServer server;
	server.SetServerName("Quillfen Demo");
	server.SetAgreement(kAgreement);
	server.AddAccount("admin", "admin", true);
	AddDemoFiles(server.Files());
	TransferListener::Behaviour pace;
	pace.bytesPerSecond = kDemoPace;
	server.SetTransferBehaviour(pace);
	AddDemoNews(server.News());
	std::vector<uint8_t> banner = DemoBanner();
	if (!banner.empty())
		server.SetBanner(banner, "PNG ");
	TransferListener::Behaviour transfers;
	transfers.bytesPerSecond = options.rate;
	if (options.like == 'a')
		BehaveLikeServerA(server, transfers);
	else if (options.like == 'b')
		BehaveLikeServerB(server);
	server.SetTransferBehaviour(transfers);
	if (!server.Start(options.port)) {
		fprintf(stderr, "quillfen-demo-server: cannot listen on 127.0.0.1:%u\n",
			options.port);
		return 1;
	}

	std::vector<DemoUser> users = {
		{"Wren", 128, 0}, {"Tamsin", 139, 0}, {"Moss", 152, 0}, {"Juniper", 166, 0},
		// On an older Mac client: the nickname is Mac Roman.
		{"Ren\x8E", 130, 0}
	};
	for (DemoUser& user : users)
		user.socket = server.AddSimulatedUser(user.nick, user.icon);

	printf("Quillfen Demo listening on 127.0.0.1:%u (guest, or login admin/admin)\n",
		server.Port());
	TrackerServer tracker;
	tracker.SetListings(DemoListings(server.Port()));
	if (tracker.Start(kDemoTrackerPort))
		printf("Demo tracker listening on 127.0.0.1:%u\n", tracker.Port());
	else
		fprintf(stderr, "quillfen-demo-server: no tracker, 127.0.0.1:%u is taken\n",
			kDemoTrackerPort);
	fflush(stdout);

	std::mt19937 random(std::random_device {}());
	std::uniform_int_distribution<size_t> pickUser(0, users.size() - 1);
	std::uniform_int_distribution<size_t> pickLine(0, std::size(kLines) - 1);
	Clock::time_point nextChat = NextChatTime(random);
	// Moss steps out after a few minutes and comes back a little later.
	DemoUser& wanderer = users[2];
	Clock::time_point wanderAt = Clock::now() + std::chrono::minutes(3);
	bool away = false;

	while (!StopRequested(signals)) {
		Clock::time_point now = Clock::now();
		if (now >= wanderAt) {
			if (away)
				wanderer.socket = server.AddSimulatedUser(wanderer.nick, wanderer.icon);
			else
				server.RemoveSimulatedUser(wanderer.socket);
			away = !away;
			wanderAt = now + (away ? std::chrono::minutes(1) : std::chrono::minutes(4));
		}
		if (now >= nextChat) {
			const DemoUser& speaker = users[pickUser(random)];
			if (!(away && &speaker == &wanderer))
				server.SimulatedChat(speaker.socket, kLines[pickLine(random)]);
			nextChat = NextChatTime(random);
		}
	}

	printf("Quillfen Demo stopping\n");
	tracker.Stop();
	server.Stop();
	return 0;
}
