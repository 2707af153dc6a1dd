// The submission framework shared by the website, feed and PAD programs.
