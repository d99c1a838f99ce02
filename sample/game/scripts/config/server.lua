-- Where the game's server is. sample/play writes this file anew for the server that it starts;
-- without a host the game plays offline.
return { host = nil, linkPort = 0, httpPort = 0 }
