5
aaaaaaaaaa nnnnnnnnn MMMDDDYY
* end
