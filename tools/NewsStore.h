/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The loopback server's news: the message board and threaded news (bundles
 * of categories of articles), answered in the form of either of the two
 * servers people meet. Form A checks rights first and refuses with one gate
 * text, pads a bundle's entry with four bytes, miscounts the parameters of an
 * article list, never answers a list without a path, keeps its previous and
 * next links in directory order and takes a bundle name without an ending
 * zero byte with stray bytes after it. Form B refuses with a text per
 * request, sorts listings by name, lists articles by ID, answers a missing
 * item with an empty success, leaves replies behind when their parent goes,
 * keeps a zero byte as part of a name and drops the connection of a client
 * that makes a category in a bundle that does not exist.
 *
 * Thread-safe; the server asks Handle() for each request that may be news.
 */
#ifndef NEWS_STORE_H
#define NEWS_STORE_H

#include "HotlineWire.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>


class NewsStore {
public:
	enum Form {
		kFormA,
		kFormB
	};

	typedef std::vector<std::string> Path;

	// Who asks: for the board's post lines and the rights.
	struct Asker {
		std::string			nick;
		std::string			login;
		std::vector<uint8_t> access;
	};

	struct Outcome {
		enum Action {
			kAnswer,		// the reply, or an error reply with errorText
			kSilent,		// nothing at all
			kDrop			// the asker's connection closes
		};
		Action				action = kAnswer;
		std::string			errorText;
		std::vector<WireParam> params;
		// A parameter count to claim instead of the true one; 0 for none.
		uint16_t			claimedCount = 0;
		// A new board post for every reader (102), before or after the reply.
		std::string			post;
		bool				postBeforeReply = false;
	};

	struct Article {
		uint32_t			id = 0;
		uint32_t			parent = 0;
		std::string			title;
		std::string			poster;
		std::string			text;
		time_t				posted = 0;
	};

							NewsStore();
							~NewsStore();

			void			SetForm(Form form);
			Form			GetForm() const;
			// No news request gets any answer.
			void			SetSilent(bool silent);

			// The board as the server keeps it, newest post first.
			void			SetBoard(const std::string& text);
			std::string		Board() const;

			bool			AddBundle(const Path& parent, const std::string& name);
			bool			AddCategory(const Path& parent, const std::string& name);
			// The new article's ID; 0 when there is no such category.
			uint32_t		AddArticle(const Path& category, uint32_t parent,
								const std::string& title, const std::string& poster,
								const std::string& text);
			std::vector<Article> Articles(const Path& category) const;
			// As another user's delete would, without its replies.
			bool			RemoveArticle(const Path& category, uint32_t id);
			// The names in a bundle, in the order they were made.
			std::vector<std::string> Names(const Path& bundle) const;

			// False for a request that is not news.
			bool			Handle(const WireTransaction& request, const Asker& asker,
								Outcome* outcome);
			static bool		HasBit(const std::vector<uint8_t>& access, int bit);

private:
	struct Node;

			Node*			_Find(const Path& path) const;
			bool			_Add(const Path& parent, const std::string& name, bool bundle);
			bool			_Allowed(const Asker& asker, int bit, const char* what,
								Outcome* outcome) const;
			void			_Missing(Outcome* outcome, bool emptyOnB = true) const;

			void			_GetBoard(Outcome* outcome) const;
			void			_PostBoard(const WireTransaction& request, const Asker& asker,
								Outcome* outcome);
			void			_ListBundle(const WireTransaction& request, Outcome* outcome) const;
			void			_ListArticles(const WireTransaction& request,
								Outcome* outcome) const;
			void			_GetArticle(const WireTransaction& request, Outcome* outcome) const;
			void			_PostArticle(const WireTransaction& request, const Asker& asker,
								Outcome* outcome);
			void			_DeleteArticle(const WireTransaction& request, Outcome* outcome);
			void			_DeleteItem(const WireTransaction& request, const Asker& asker,
								Outcome* outcome);
			void			_NewBundle(const WireTransaction& request, Outcome* outcome);
			void			_NewCategory(const WireTransaction& request, Outcome* outcome);

			std::vector<const Article*> _ListOrder(const Node& category) const;
			WireParam		_EntryField(const Node& node) const;
			std::vector<uint8_t> _ArticleEntry(const Article& article) const;
			std::vector<uint8_t> _Date(time_t when) const;

	mutable std::mutex		fLock;
			Form			fForm;
			bool			fSilent;
			std::string		fBoard;
			std::unique_ptr<Node> fRoot;
			uint32_t		fGuidSeed;
};


#endif	// NEWS_STORE_H
