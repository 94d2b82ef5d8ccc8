3
aaaaaaaaa MMMDDDYY
* end
