7
aaaaaaaaaa nnnnnnnnn MMMDDDYY
* end
