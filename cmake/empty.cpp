// Stands in for a folder that has no library source yet.
