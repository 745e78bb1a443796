/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsStore.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>


namespace {

// Types of the requests that Handle() answers. Each one needs a row in its route table and a case
// in its switch; without a row the request is reported as not being news.
const uint16_t kGetBoard = 101;
const uint16_t kPostBoard = 103;
const uint16_t kListBundle = 370;
const uint16_t kListArticles = 371;
const uint16_t kDeleteItem = 380;
const uint16_t kNewBundle = 381;
const uint16_t kNewCategory = 382;
const uint16_t kGetArticle = 400;
const uint16_t kPostArticle = 410;
const uint16_t kDeleteArticle = 411;

// Field types live in a separate number space from request types: 101 is the board's text here and
// the request for the board above.
const uint16_t kFieldData = 101;
const uint16_t kFieldBundleName = 201;
const uint16_t kFieldArticleList = 321;
const uint16_t kFieldCategoryName = 322;
const uint16_t kFieldListEntry = 323;
const uint16_t kFieldPath = 325;
const uint16_t kFieldArticleId = 326;
const uint16_t kFieldFlavour = 327;
const uint16_t kFieldTitle = 328;
const uint16_t kFieldPoster = 329;
const uint16_t kFieldDate = 330;
const uint16_t kFieldPrevious = 331;
const uint16_t kFieldNext = 332;
const uint16_t kFieldText = 333;
const uint16_t kFieldParent = 335;
const uint16_t kFieldFirstChild = 336;
const uint16_t kFieldDeleteReplies = 337;

// Positions in the asker's access bytes, counted from the top bit of the first byte as HasBit()
// reads them.
const int kBitReadNews = 20;
const int kBitPostNews = 21;
const int kBitDeleteArticles = 33;
const int kBitNewCategory = 34;
const int kBitDeleteCategory = 35;
const int kBitNewBundle = 36;
const int kBitDeleteBundle = 37;

const char kGateText[] = "Transaction rejected. (Unknown or non-authorised)";
const char kNotAllowed[] = "You are not allowed to ";
const char kNoSuchItem[] = "No such file or directory";
const char kFlavour[] = "text/plain";
const char kStrayBytes[] = "\x7f\x01\x1b";
const char kDivider[] = "__________________________________________";
// Limit on the board as it is kept, in bytes. A reply carries far less, since _GetBoard() cuts to
// what one field holds.
const size_t kMaxBoardSize = 4 * 1024 * 1024;


// Replaces byte for byte, so the length stays the same. The text is taken by value and the
// caller's string keeps its line feeds.
std::string
LineEndsToCR(std::string text)
{
	std::replace(text.begin(), text.end(), '\n', '\r');
	return text;
}


// The formats used here give well under 64 characters. A longer one has to fit the buffer with its
// ending zero, because the result of strftime() is not looked at.
std::string
LocalTime(time_t when, const char* format)
{
	struct tm local;
	localtime_r(&when, &local);
	char buffer[64];
	strftime(buffer, sizeof(buffer), format, &local);
	return buffer;
}


// Overwrites four bytes, big-endian, in a vector that must already reach at + 4. It fills in a
// count that is known only once the entries have been added.
void
WireWrite32(std::vector<uint8_t>* out, size_t at, uint32_t value)
{
	(*out)[at] = (uint8_t)(value >> 24);
	(*out)[at + 1] = (uint8_t)(value >> 16);
	(*out)[at + 2] = (uint8_t)(value >> 8);
	(*out)[at + 3] = (uint8_t)value;
}


// The names of a 325 field; false for one that runs short of what it says.
bool
DecodePath(const WireTransaction& request, NewsStore::Path* path)
{
	// Cleared first, so a request without the field yields the empty path, which _Find() resolves
	// to the root. On a false return the names read up to then stay in the path.
	path->clear();
	const WireParam* field = request.Find(kFieldPath);
	if (field == nullptr)
		return true;
	const std::vector<uint8_t>& data = field->data;
	if (data.size() < 2)
		return false;
	// The field is a 16-bit count, then for each name two bytes that are skipped, a length byte
	// and the name. 00 01 00 00 04 "News" is nine bytes and gives one name.
	uint16_t count = WireRead16(data.data());
	size_t at = 2;
	for (uint16_t i = 0; i < count; i++) {
		// The offset never passes the size, so this unsigned subtraction cannot wrap. Keep each
		// check ahead of the step that moves the offset.
		if (data.size() - at < 3)
			return false;
		size_t length = data[at + 2];
		at += 3;
		if (data.size() - at < length)
			return false;
		path->emplace_back(reinterpret_cast<const char*>(data.data() + at), length);
		at += length;
	}
	return true;
}


// Unlike WireTransaction::Text(), this does not stop at a zero byte. _NewBundle() depends on that
// to see whether a name came with one. An absent field and an empty one both give an empty string.
std::string
Bytes(const WireTransaction& request, uint16_t type)
{
	const WireParam* field = request.Find(type);
	if (field == nullptr)
		return std::string();
	return std::string(field->data.begin(), field->data.end());
}

}	// namespace


// One item of the news tree. A bundle uses the children and a category the articles; the flag
// tells which, and code has to check it before using either. Children are held by pointer, so a
// node keeps its address when its siblings' vector grows.
struct NewsStore::Node {
	std::string				name;
	// True by default so that the root, made without going through _Add(), can hold children.
	bool					bundle = true;
	std::vector<std::unique_ptr<Node>> children;
	std::vector<Article>	articles;
	// Starts at 1, which leaves 0 free to mean "no article" in links, in the parent field and in
	// AddArticle()'s result. It is not lowered on removal, so a deleted article's ID is not handed
	// out again.
	uint32_t				nextId = 1;
	uint8_t					guid[16] = {};
};


// The seed is a constant, so the same additions in the same order give the same GUIDs in every
// run.
NewsStore::NewsStore()
	:
	fForm(kFormB),
	fSilent(false),
	fRoot(std::make_unique<Node>()),
	fGuidSeed(0x2545F491)
{
}


// Defined here rather than in the header because destroying the root's unique_ptr needs the
// complete Node type.
NewsStore::~NewsStore() = default;


void
NewsStore::SetForm(Form form)
{
	std::lock_guard<std::mutex> lock(fLock);
	fForm = form;
}


// The public methods that touch the store's state take the lock, while the private ones expect it
// to be held already. The mutex is not recursive, so a private method must not call a locking one
// such as this; it reads the field directly.
NewsStore::Form
NewsStore::GetForm() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fForm;
}


void
NewsStore::SetSilent(bool silent)
{
	std::lock_guard<std::mutex> lock(fLock);
	fSilent = silent;
}


void
NewsStore::SetBoard(const std::string& text)
{
	std::lock_guard<std::mutex> lock(fLock);
	fBoard = text;
}


std::string
NewsStore::Board() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fBoard;
}


bool
NewsStore::AddBundle(const Path& parent, const std::string& name)
{
	std::lock_guard<std::mutex> lock(fLock);
	return _Add(parent, name, true);
}


bool
NewsStore::AddCategory(const Path& parent, const std::string& name)
{
	std::lock_guard<std::mutex> lock(fLock);
	return _Add(parent, name, false);
}


// The parent ID is stored unchecked, so a test can make a reply to an article that does not exist.
// _ListOrder() treats such a reply as the start of a thread in form A.
uint32_t
NewsStore::AddArticle(const Path& category, uint32_t parent, const std::string& title,
	const std::string& poster, const std::string& text)
{
	std::lock_guard<std::mutex> lock(fLock);
	Node* node = _Find(category);
	if (node == nullptr || node->bundle)
		return 0;
	Article article;
	article.id = node->nextId++;
	article.parent = parent;
	article.title = title;
	article.poster = poster;
	article.text = text;
	article.posted = time(nullptr);
	node->articles.push_back(article);
	return article.id;
}


// Returns copies, so the result stays valid after the lock is released and the store changes. A
// missing path and a bundle both give an empty vector.
std::vector<NewsStore::Article>
NewsStore::Articles(const Path& category) const
{
	std::lock_guard<std::mutex> lock(fLock);
	Node* node = _Find(category);
	return node != nullptr ? node->articles : std::vector<Article>();
}


// Replies keep the removed article's ID as their parent. Comparing the sizes tells whether
// anything went, so an unknown ID returns false.
bool
NewsStore::RemoveArticle(const Path& category, uint32_t id)
{
	std::lock_guard<std::mutex> lock(fLock);
	Node* node = _Find(category);
	if (node == nullptr)
		return false;
	size_t before = node->articles.size();
	std::erase_if(node->articles, [id](const Article& article) { return article.id == id; });
	return node->articles.size() != before;
}


std::vector<std::string>
NewsStore::Names(const Path& bundle) const
{
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<std::string> names;
	Node* node = _Find(bundle);
	if (node == nullptr)
		return names;
	for (const std::unique_ptr<Node>& child : node->children)
		names.push_back(child->name);
	return names;
}


// Bit 20 is in byte 2 under the mask 0x80 >> 4, that is 0x08. Access data too short to hold the
// bit counts as not having the right.
bool
NewsStore::HasBit(const std::vector<uint8_t>& access, int bit)
{
	size_t byte = (size_t)bit / 8;
	return byte < access.size() && (access[byte] & (0x80 >> (bit % 8))) != 0;
}


// Finds the request's route, checks the general right and hands over to one method per type, which
// fills in the outcome. True means the request was news, even when it was refused or gets no
// answer; on false the outcome is left as it was.
bool
NewsStore::Handle(const WireTransaction& request, const Asker& asker, Outcome* outcome)
{
	// The right a request needs and the end of form B's refusal text. A bit of -1 puts the check
	// off: which right a deletion needs depends on whether the item is a bundle or a category, so
	// _DeleteItem() does it.
	struct Route {
		uint16_t type;
		int bit;
		const char* what;
	};
	static const Route kRoutes[] = {
		{kGetBoard, kBitReadNews, "read news."},
		{kPostBoard, kBitPostNews, "post news."},
		{kListBundle, kBitReadNews, "read news."},
		{kListArticles, kBitReadNews, "read news."},
		{kGetArticle, kBitReadNews, "read news."},
		{kPostArticle, kBitPostNews, "post news articles."},
		{kDeleteArticle, kBitDeleteArticles, "delete news articles."},
		{kNewBundle, kBitNewBundle, "create news folders."},
		{kNewCategory, kBitNewCategory, "create news categories."},
		{kDeleteItem, -1, nullptr}
	};
	const Route* route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
		[&](const Route& r) { return r.type == request.type; });
	if (route == std::end(kRoutes))
		return false;
	*outcome = Outcome();
	// Held until the answer is complete, since the methods below work with bare pointers to nodes
	// and articles in the tree.
	std::lock_guard<std::mutex> lock(fLock);
	// Comes before the rights check, so a silent store does not send refusals either.
	if (fSilent) {
		outcome->action = Outcome::kSilent;
		return true;
	}
	// _Allowed() has already put the refusal into the outcome when it returns false.
	if (route->bit >= 0 && !_Allowed(asker, route->bit, route->what, outcome))
		return true;
	switch (request.type) {
		case kGetBoard:
			_GetBoard(outcome);
			break;
		case kPostBoard:
			_PostBoard(request, asker, outcome);
			break;
		case kListBundle:
			_ListBundle(request, outcome);
			break;
		case kListArticles:
			_ListArticles(request, outcome);
			break;
		case kGetArticle:
			_GetArticle(request, outcome);
			break;
		case kPostArticle:
			_PostArticle(request, asker, outcome);
			break;
		case kDeleteArticle:
			_DeleteArticle(request, outcome);
			break;
		case kDeleteItem:
			_DeleteItem(request, asker, outcome);
			break;
		case kNewBundle:
			_NewBundle(request, outcome);
			break;
		case kNewCategory:
			_NewCategory(request, outcome);
			break;
	}
	return true;
}


// Walks down from the root one name at a time; the empty path gives the root itself. A category
// can only be the last step, so any name after it gives null. The pointer is valid only while the
// lock is held and the item is not deleted.
NewsStore::Node*
NewsStore::_Find(const Path& path) const
{
	Node* node = fRoot.get();
	for (const std::string& name : path) {
		if (!node->bundle)
			return nullptr;
		auto child = std::find_if(node->children.begin(), node->children.end(),
			[&](const std::unique_ptr<Node>& c) { return c->name == name; });
		if (child == node->children.end())
			return nullptr;
		node = child->get();
	}
	return node;
}


// Fails for a missing parent, a parent that is a category, an empty name or a name in use. Bundles
// and categories share one set of names, so "News" cannot exist as both in the same bundle.
bool
NewsStore::_Add(const Path& parent, const std::string& name, bool bundle)
{
	Node* node = _Find(parent);
	if (node == nullptr || !node->bundle || name.empty())
		return false;
	for (const std::unique_ptr<Node>& child : node->children) {
		if (child->name == name)
			return false;
	}
	auto child = std::make_unique<Node>();
	child->name = name;
	child->bundle = bundle;
	// One generator step per byte, with unsigned arithmetic that wraps at 32 bits. The byte comes
	// from bits 16 to 23 of the state, as the low bits of such a generator repeat after short
	// cycles.
	for (uint8_t& byte : child->guid) {
		fGuidSeed = fGuidSeed * 1103515245 + 12345;
		byte = (uint8_t)(fGuidSeed >> 16);
	}
	node->children.push_back(std::move(child));
	return true;
}


bool
NewsStore::_Allowed(const Asker& asker, int bit, const char* what, Outcome* outcome) const
{
	if (HasBit(asker.access, bit))
		return true;
	// Form B's text is put together from two parts, such as "You are not allowed to " and "read
	// news."; form A ignores the second.
	outcome->errorText = fForm == kFormA ? kGateText : std::string(kNotAllowed) + what;
	return false;
}


// For form B the default leaves the outcome untouched, and an untouched outcome is a successful
// reply without parameters. With emptyOnB false the request gets no answer instead.
void
NewsStore::_Missing(Outcome* outcome, bool emptyOnB) const
{
	if (fForm == kFormA)
		outcome->errorText = kNoSuchItem;
	else if (!emptyOnB)
		outcome->action = Outcome::kSilent;
}


void
NewsStore::_GetBoard(Outcome* outcome) const
{
	std::string board = fForm == kFormA ? LineEndsToCR(fBoard) : fBoard;
	// New posts go in at the front, so cutting at 65535 bytes loses the oldest text.
	outcome->params.push_back(WireText(kFieldData, board.substr(0, 0xFFFF)));
}


void
NewsStore::_PostBoard(const WireTransaction& request, const Asker& asker, Outcome* outcome)
{
	std::string text = Bytes(request, kFieldData);
	time_t now = time(nullptr);
	std::string post;
	if (fForm == kFormA) {
		// Only form A's post line shows the login, with "guest" in place of an empty one.
		std::string login = asker.login.empty() ? "guest" : asker.login;
		post = "From " + asker.nick + " - " + login + "\n["
			+ LocalTime(now, "%a %b %d %H:%M:%S %Y") + "]\r\r" + LineEndsToCR(text) + "\r"
			+ kDivider + "\r";
		fBoard = post + fBoard;
	} else {
		post = "From " + asker.nick + " (" + LocalTime(now, "%b%d %H:%M") + "):\n\n" + text
			+ "\n\n" + kDivider + "\n";
		fBoard = post + fBoard;
		// The board keeps form B's line feeds while the copy sent to readers gets carriage
		// returns, so the conversion has to come after the board is updated.
		post = LineEndsToCR(post);
		outcome->postBeforeReply = true;
	}
	// Drops bytes from the end, where the oldest posts are, possibly in the middle of one.
	if (fBoard.size() > kMaxBoardSize)
		fBoard.resize(kMaxBoardSize);
	outcome->post = post;
}


void
NewsStore::_ListBundle(const WireTransaction& request, Outcome* outcome) const
{
	Path path;
	Node* node = DecodePath(request, &path) ? _Find(path) : nullptr;
	if (node == nullptr || !node->bundle) {
		_Missing(outcome);
		return;
	}
	std::vector<const Node*> children;
	for (const std::unique_ptr<Node>& child : node->children)
		children.push_back(child.get());
	// Sorts a list of pointers and leaves the tree alone, because Names() promises the order of
	// creation. Names compare by bytes, so "Zoo" comes before "apple".
	if (fForm == kFormB) {
		std::stable_sort(children.begin(), children.end(),
			[](const Node* a, const Node* b) { return a->name < b->name; });
	}
	for (const Node* child : children)
		outcome->params.push_back(_EntryField(*child));
}


void
NewsStore::_ListArticles(const WireTransaction& request, Outcome* outcome) const
{
	if (!request.Has(kFieldPath) && fForm == kFormA) {
		outcome->action = Outcome::kSilent;
		return;
	}
	Path path;
	Node* node = DecodePath(request, &path) ? _Find(path) : nullptr;
	// In form B a path that leads to no category continues with an empty order and is answered
	// with a list of zero articles.
	bool found = node != nullptr && !node->bundle && !path.empty();
	if (!found && fForm == kFormA) {
		_Missing(outcome);
		return;
	}
	std::vector<const Article*> order;
	if (found)
		order = _ListOrder(*node);
	// A field holds 65535 bytes: a longer list goes in several, each with its own count.
	std::vector<uint8_t> list;
	uint32_t inList = 0;
	// Writes the count into the second word of the list's ten-byte head, which start() left at
	// zero.
	auto finish = [&]() {
		WireWrite32(&list, 4, inList);
		outcome->params.push_back(WireBytes(kFieldArticleList, list));
	};
	auto start = [&]() {
		list.clear();
		inList = 0;
		WireAppend32(&list, 0);
		WireAppend32(&list, 0);
		list.push_back(0);
		list.push_back(0);
	};
	start();
	for (const Article* article : order) {
		std::vector<uint8_t> entry = _ArticleEntry(*article);
		// Checked before adding, so a list never passes 65535 bytes. An entry is at most 547
		// bytes, with title and poster cut to 255 each, so it always fits a list just started.
		if (list.size() + entry.size() > 0xFFFF) {
			finish();
			start();
		}
		list.insert(list.end(), entry.begin(), entry.end());
		inList++;
	}
	// Sends the last list, and also the only one when there are no articles.
	finish();
	// With five articles in one list field the reply claims five parameters; with none or one it
	// claims two.
	if (fForm == kFormA)
		outcome->claimedCount = (uint16_t)std::max<size_t>(order.size(), 2);
}


void
NewsStore::_GetArticle(const WireTransaction& request, Outcome* outcome) const
{
	Path path;
	Node* node = DecodePath(request, &path) ? _Find(path) : nullptr;
	uint32_t id = request.Int(kFieldArticleId);
	// Form A uses only the low 16 bits of the ID: 0x00010005 finds article 5.
	if (fForm == kFormA)
		id &= 0xFFFF;
	if (node == nullptr || node->bundle) {
		_Missing(outcome);
		return;
	}
	const std::vector<Article>& articles = node->articles;
	auto found = std::find_if(articles.begin(), articles.end(),
		[&](const Article& a) { return a.id == id; });
	if (found == articles.end()) {
		_Missing(outcome);
		return;
	}
	// Links follow positions in the vector, which is in order of posting. With articles 1, 2 and
	// 3, asking for 2 gives previous 3 and next 1 in form A, and previous 1 and next 3 in form B.
	size_t at = (size_t)(found - articles.begin());
	uint32_t previous = 0;
	uint32_t next = 0;
	uint32_t firstChild = 0;
	if (fForm == kFormA) {
		// Directory order: newest first.
		previous = at + 1 < articles.size() ? articles[at + 1].id : 0;
		next = at > 0 ? articles[at - 1].id : 0;
	} else {
		previous = at > 0 ? articles[at - 1].id : 0;
		next = at + 1 < articles.size() ? articles[at + 1].id : 0;
		// The first child is the earliest posted direct reply. Form A leaves it at zero.
		for (const Article& other : articles) {
			if (other.parent == id) {
				firstChild = other.id;
				break;
			}
		}
	}
	std::string text = found->text;
	// The added carriage return comes before the cut to 65535 bytes, so a text of that length or
	// longer goes out without it.
	if (fForm == kFormA)
		text = LineEndsToCR(text) + "\r";
	outcome->params = {WireText(kFieldTitle, found->title), WireText(kFieldPoster, found->poster),
		WireBytes(kFieldDate, _Date(found->posted)), WireInt32(kFieldPrevious, previous),
		WireInt32(kFieldNext, next), WireInt32(kFieldParent, found->parent),
		WireInt32(kFieldFirstChild, firstChild), WireText(kFieldFlavour, kFlavour),
		WireText(kFieldText, text.substr(0, 0xFFFF))};
}


// Success adds nothing to the outcome, so the poster gets an empty reply. A bad path is refused
// with an error in form A and with silence in form B.
void
NewsStore::_PostArticle(const WireTransaction& request, const Asker& asker, Outcome* outcome)
{
	Path path;
	Node* node = DecodePath(request, &path) ? _Find(path) : nullptr;
	if (node == nullptr || node->bundle || path.empty()) {
		_Missing(outcome, false);
		return;
	}
	Article article;
	article.id = node->nextId++;
	// In a post this field names the article being answered, not the new one, whose ID comes from
	// the category's counter. Absent, it gives 0 and the article starts a thread.
	article.parent = request.Int(kFieldArticleId);
	article.title = Bytes(request, kFieldTitle);
	article.poster = asker.nick;
	article.text = Bytes(request, kFieldText);
	article.posted = time(nullptr);
	node->articles.push_back(article);
}


void
NewsStore::_DeleteArticle(const WireTransaction& request, Outcome* outcome)
{
	Path path;
	Node* node = DecodePath(request, &path) ? _Find(path) : nullptr;
	uint32_t id = request.Int(kFieldArticleId);
	if (node == nullptr || node->bundle) {
		_Missing(outcome);
		return;
	}
	std::vector<Article>& articles = node->articles;
	bool present = std::any_of(articles.begin(), articles.end(),
		[&](const Article& a) { return a.id == id; });
	if (!present) {
		_Missing(outcome);
		return;
	}
	// The list grows while it is walked, which collects replies to replies: with 2 answering 1 and
	// 3 answering 2, deleting 1 gives 1, then 1 2, then 1 2 3. The outer loop goes by index
	// because push_back() may move the elements.
	std::vector<uint32_t> doomed = {id};
	bool withReplies = fForm == kFormA && request.Int(kFieldDeleteReplies) == 1;
	for (size_t i = 0; withReplies && i < doomed.size(); i++) {
		for (const Article& article : articles) {
			if (article.parent == doomed[i])
				doomed.push_back(article.id);
		}
	}
	// Articles are removed in one pass after the collecting is done, as the loop above still reads
	// their parents.
	articles.erase(std::remove_if(articles.begin(), articles.end(), [&](const Article& a) {
		return std::find(doomed.begin(), doomed.end(), a.id) != doomed.end();
	}), articles.end());
}


void
NewsStore::_DeleteItem(const WireTransaction& request, const Asker& asker, Outcome* outcome)
{
	Path path;
	// An empty path would resolve to the root, which has no parent to be removed from, so it
	// counts as missing.
	Node* node = DecodePath(request, &path) && !path.empty() ? _Find(path) : nullptr;
	if (node == nullptr) {
		// Without the right to delete categories, form A gives its gate text for a missing item
		// too, so the asker does not learn that it is missing.
		if (fForm == kFormA && !HasBit(asker.access, kBitDeleteCategory))
			outcome->errorText = kGateText;
		else
			_Missing(outcome);
		return;
	}
	if (node->bundle
		? !_Allowed(asker, kBitDeleteBundle, "delete news folders.", outcome)
		: !_Allowed(asker, kBitDeleteCategory, "delete news categories.", outcome))
		return;
	Path parentPath(path.begin(), path.end() - 1);
	Node* parent = _Find(parentPath);
	std::vector<std::unique_ptr<Node>>& siblings = parent->children;
	// Matches by address. Erasing the owning pointer frees the node with everything below it, so
	// node must not be used afterwards.
	siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
		[&](const std::unique_ptr<Node>& c) { return c.get() == node; }), siblings.end());
}


void
NewsStore::_NewBundle(const WireTransaction& request, Outcome* outcome)
{
	Path path;
	std::string name = Bytes(request, kFieldBundleName);
	// "News" followed by a zero byte is stored as four bytes; without it the three stray bytes
	// make seven. This runs before the empty check, so a name of just one zero byte ends up empty
	// and is refused.
	if (fForm == kFormA) {
		// The name is copied without looking for its end; one sent with a
		// zero byte after it comes out clean.
		if (!name.empty() && name.back() == '\0')
			name.pop_back();
		else if (!name.empty())
			name += kStrayBytes;
	}
	if (name.empty()) {
		outcome->errorText = fForm == kFormA ? "No Bundlename" : "";
		if (fForm == kFormB)
			outcome->action = Outcome::kSilent;
		return;
	}
	if (fForm == kFormA && name.compare(0, 4, "cat_") == 0) {
		outcome->errorText = "Bundlenames must not start with 'cat_'";
		return;
	}
	// _Add() returns only false, so form A looks the parent up again to choose between a duplicate
	// name and a missing path.
	if (!DecodePath(request, &path) || !_Add(path, name, true)) {
		if (fForm == kFormA)
			outcome->errorText = _Find(path) != nullptr
				? "There is already a bundle with the same name" : kNoSuchItem;
		else
			outcome->action = Outcome::kSilent;
	}
}


void
NewsStore::_NewCategory(const WireTransaction& request, Outcome* outcome)
{
	Path path;
	std::string name = Bytes(request, kFieldCategoryName);
	bool decoded = DecodePath(request, &path);
	Node* parent = decoded ? _Find(path) : nullptr;
	// The parent is checked here, ahead of _Add(), because form B treats the two failures
	// differently: a bad parent closes the connection, while a name that cannot be added just gets
	// no answer.
	if (parent == nullptr || !parent->bundle) {
		if (fForm == kFormA)
			outcome->errorText = kNoSuchItem;
		else
			outcome->action = Outcome::kDrop;
		return;
	}
	if (!_Add(path, name, false)) {
		if (fForm == kFormA)
			outcome->errorText = "There is already a category with the same name";
		else
			outcome->action = Outcome::kSilent;
	}
}


// The pointers refer to the category's own articles and last only while the lock is held and the
// vector is unchanged.
std::vector<const NewsStore::Article*>
NewsStore::_ListOrder(const Node& category) const
{
	std::vector<const Article*> order;
	const std::vector<Article>& articles = category.articles;
	if (fForm == kFormB) {
		for (const Article& article : articles)
			order.push_back(&article);
		std::stable_sort(order.begin(), order.end(),
			[](const Article* a, const Article* b) { return a->id < b->id; });
		return order;
	}
	// Each thread's replies right after their parent, depth first.
	std::unordered_map<uint32_t, std::vector<size_t>> children;
	// An article whose parent is not in the category, be it 0 or one already removed, starts a
	// thread of its own.
	std::unordered_set<uint32_t> ids;
	for (const Article& article : articles)
		ids.insert(article.id);
	std::vector<size_t> pending;
	// Filled from the newest to the oldest, because the walk below takes from the back and so
	// reaches the oldest first.
	for (size_t i = articles.size(); i-- > 0;) {
		if (ids.count(articles[i].parent) == 0)
			pending.push_back(i);
		else
			children[articles[i].parent].push_back(i);
	}
	// A stack takes the place of recursion. With 1 and 2 starting threads and 3 answering 1, it
	// takes 1, puts 3 on top of 2 and gives 1, 3, 2.
	while (!pending.empty()) {
		const Article& article = articles[pending.back()];
		pending.pop_back();
		order.push_back(&article);
		auto replies = children.find(article.id);
		if (replies != children.end())
			pending.insert(pending.end(), replies->second.begin(), replies->second.end());
	}
	return order;
}


std::vector<uint8_t>
NewsStore::_ArticleEntry(const Article& article) const
{
	std::vector<uint8_t> entry;
	WireAppend32(&entry, article.id);
	std::vector<uint8_t> date = _Date(article.posted);
	entry.insert(entry.end(), date.begin(), date.end());
	WireAppend32(&entry, article.parent);
	WireAppend32(&entry, 0);
	WireAppend16(&entry, 1);
	for (const std::string& text : {article.title, article.poster, std::string(kFlavour)}) {
		// Each text follows a single length byte, so it is cut to 255 bytes to keep the two in
		// step.
		std::string cut = text.substr(0, 255);
		entry.push_back((uint8_t)cut.size());
		entry.insert(entry.end(), cut.begin(), cut.end());
	}
	// The size of the stored text, capped at what 16 bits hold. The carriage return that form A
	// adds when sending an article is not counted.
	WireAppend16(&entry, (uint16_t)std::min<size_t>(article.text.size(), 0xFFFF));
	return entry;
}


// A category's entry has 24 more bytes between count and name than a bundle's. For the name "Chat"
// a category takes 33 bytes, and a bundle 9 in form B or 13 in form A with its padding.
WireParam
NewsStore::_EntryField(const Node& node) const
{
	std::vector<uint8_t> entry;
	std::string name = node.name.substr(0, 255);
	if (node.bundle) {
		WireAppend16(&entry, 2);
		WireAppend16(&entry, (uint16_t)node.children.size());
	} else {
		WireAppend16(&entry, 3);
		WireAppend16(&entry, (uint16_t)std::min<size_t>(node.articles.size(), 0xFFFF));
		if (fForm == kFormB)
			entry.insert(entry.end(), std::begin(node.guid), std::end(node.guid));
		else
			entry.insert(entry.end(), 16, 0);
		WireAppend32(&entry, fForm == kFormB ? 1 : 0);
		WireAppend32(&entry, fForm == kFormB ? 2 : 0);
	}
	entry.push_back((uint8_t)name.size());
	entry.insert(entry.end(), name.begin(), name.end());
	if (node.bundle && fForm == kFormA)
		entry.insert(entry.end(), 4, 0);
	return WireBytes(kFieldListEntry, entry);
}


// Form A: the year 1904 and the seconds since its start; form B: this year
// and the seconds into it. The seconds count local time.
std::vector<uint8_t>
NewsStore::_Date(time_t when) const
{
	struct tm local;
	localtime_r(&when, &local);
	int year = fForm == kFormA ? 1904 : local.tm_year + 1900;
	struct tm start = {};
	start.tm_year = year - 1900;
	start.tm_mday = 1;
	// timegm() reads the local clock time as if it were UTC, which makes the difference count
	// local seconds. In form B, ten seconds past midnight on 2 January gives 86410.
	int64_t seconds = (int64_t)timegm(&local) - (int64_t)timegm(&start);
	std::vector<uint8_t> date;
	WireAppend16(&date, (uint16_t)year);
	WireAppend16(&date, 0);
	WireAppend32(&date, (uint32_t)seconds);
	return date;
}
